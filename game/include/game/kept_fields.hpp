// The game controller's kept fields: they outlive every stage, so the one who runs the game owns
// them and hands them to the game's registry; each stage's controller works on the same ones.
#pragma once

#include <array>
#include <string>

namespace game {

struct kept_fields {
    int pr_fs = 0;              // the progress carried into the next stage
    int sc_f = 0;               // the stage number
    std::string ld;             // the save text the next stage restores; empty for a fresh start
    std::array<int, 7> s6_c{};  // stage 6's cards taken (slots 0 to 5) and phase (slot 6)
    int lang = 1;               // 1 Japanese, 2 English, 3 Chinese
    // Set when a save could not be continued: the title says so before the new game begins.
    bool save_refused = false;
};

}  // namespace game
