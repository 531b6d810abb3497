// What the search of every order of taps sees of a running stage: the key that tells two
// states apart, the actions a player has, the goal of the stage and the errors in the log.
#pragma once

#include <string>
#include <vector>

#include "engine/world.hpp"

namespace app {

// The save text, and what it does not hold but later taps depend on: the selected icon, the
// texts shown, and the kept objects that are open (the map).
std::string state_key(engine::world& w);

// Each action as the play-script lines that make it, for a stage that has settled: a tap on
// every tappable object a finger can reach on the screen as it is, and a double tap on each
// held icon. Every action ends by letting the double-tap window close, so that taps of two
// actions never read as one double tap.
std::vector<std::string> settled_actions(engine::world& w);

// The stage's goal for the progress it starts with: its key taken (stages 2 to 6, and stage 1
// from a new game), the key placed (stage 1 holding one), the ending (stage 1 holding the last).
struct stage_goal {
    int stage = 1;
    int start_progress = 0;
    // False when the progress leaves nothing to reach here (a second visit after the key).
    bool open() const;
    bool reached(int pr_f) const;
    std::string describe() const;
};

// Log lines that tell of an error: a missing object, a failed tap, a stage that cannot start.
bool error_line(const std::string& line);

}  // namespace app
