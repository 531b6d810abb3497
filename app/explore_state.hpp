// What the search of every order of taps sees of a running stage: the key that tells two
// states apart, the actions a player has, the goal of the stage and the errors in the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "explore_folds.hpp"

namespace game {
class itembox_object;
}

namespace app {

// The save text, and what it does not hold but later taps depend on: the selected icon, the
// texts shown, the kept objects that are active, and where the map lies and how large. Given the
// stage's folds, every wrong setting of a lock reads alike (explore_folds.hpp), so do the
// closed views (explore_views.hpp), and the scene shown and the icon selected are left out
// (explore_members.hpp); without them the key is exact.
std::string state_key(engine::world& w, const stage_folds* folds);

// The stage's item box, where it shows.
game::itembox_object* item_box(engine::world& w);

// A key folded to 128 bits by two unrelated hashes: the search keeps millions of states and a
// key is kilobytes long, while two keys that fold alike are as good as never met.
struct state_digest {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const state_digest&) const = default;
};
state_digest digest_of(const std::string& key);
struct digest_hash {
    std::size_t operator()(const state_digest& d) const { return static_cast<std::size_t>(d.a); }
};

// The names of the tappable objects a finger reaches on the screen as it is: each one's centre
// lies on the screen and hits the object itself, not one drawn above it.
std::vector<std::string> reachable_taps(engine::world& w);
bool within_reach(engine::world& w, engine::object& o);

// Each action as the play-script lines that make it, for a stage that has settled: a tap on
// every reachable object, and a double tap on each held icon. Every action ends by letting the
// double-tap window close, so that taps of two actions never read as one double tap. Two items
// combine by two actions: a tap that selects one and a tap on the other. Given the stage's folds,
// each lock set wrong whose dials are within reach is also set right by one action, and a button
// that opens a view opens, uses and closes it within one action, unless a view is open already.
std::vector<std::string> settled_actions(engine::world& w, const stage_folds* folds);

// One action of taps one after another, each once the game has settled from the last, then the
// pause that ends every action.
std::string taps_in_turn(const std::vector<std::string>& names);

// True while something timed runs that does not raise the input blocker (the card trade, a
// move, the sparkle): a tap then still reaches the game, halfway through it.
bool tappable_while_timed(engine::world& w);

// Whether a tap on the object only shows another scene (a scene arrow): what it starts in time
// is the map marker's glide, which no tap can race to any effect, so it is not raced.
bool scene_arrow(engine::world& w, const std::string& name);
bool scene_arrow(const engine::object& o);

// The stage's goal for the progress it starts with: its key taken (stages 2 to 6, and stage 1
// from a new game), the key placed (stage 1 holding one), the ending (stage 1 holding the last
// key or with it placed). A progress that leaves nothing to win here (a second visit after the
// key) makes the way out of the stage the goal: no state may trap the player.
struct stage_goal {
    int stage = 1;
    int start_progress = 0;
    bool open() const;
    bool ending() const { return stage == 1 && start_progress >= 11; }
    // pr_f is the progress last seen in the stage; left tells that the stage was left.
    bool reached(int pr_f, bool left) const;
    std::string describe() const;
};

// Log lines that tell of an error: a missing object, a failed tap or routine, a stage that
// cannot start.
bool error_line(const std::string& line);

}  // namespace app
