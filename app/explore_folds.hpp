// Settings of a stage's locks that the search of every order of taps takes as one state. The
// stages' locks multiply: stage 5 alone has three dials of 11 values, four switches of 9, six
// objects of 4 turns and a tune, and a search that tells every setting apart never ends. But
// for what a player can still reach, a lock that is not set right is as good at one wrong
// setting as at any other:
//  - no rule but the lock's own reads its dials, and a dial's tap changes only its own value
//    and what shows it, besides opening the lock at the right setting;
//  - a dial steps round through all its values, and the dials of a lock are within reach
//    together, so from any setting the dials alone lead to the right one, each dial stepped to
//    its right value, without opening the lock on the way.
// So a state with the lock set wrong can do whatever another with it set wrong otherwise alike
// can, and a dead end in one is a dead end in the other. The search keys every wrong setting
// alike and gives the player, wherever the dials are within reach, one more action: setting
// the lock right, written out as the taps that do it.
//
// Two kinds of input are folded exactly, without an action of their own: a number typed into a
// display that checks it whole (a number that is no beginning of the code can never become it)
// and a tune that opens on its last notes (what counts is how much of the tune's beginning its
// last notes already play). Drawings that no rule reads and no tap meets are left out of the key,
// and so is the order of the item box, which places the icons and nothing else; a picture
// changed back to the one an object started with reads as never changed.
//
// Each fold holds only where the stage has the objects it names, so that a small stage built
// for a test is searched exactly.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.hpp"
#include "game/save_text.hpp"

namespace app {

// One dial: a tap on `tap` steps the value in flag `slot` up by one, from `highest` round to
// `lowest` (an untouched dial may start below `lowest`). The lock takes any of `right`.
struct lock_dial {
    std::string tap;
    int slot = 0;
    int lowest = 0;
    int highest = 0;
    std::vector<int> right;
};

struct dial_lock {
    std::vector<lock_dial> dials;
    std::vector<std::string> shows;  // the objects whose picture or text shows the setting
};

// A display that takes digits one by one and checks the whole number at its enter key. The flag
// holds ten times the number typed.
struct typed_number {
    int slot = 0;
    std::string code;
    std::string display;
};

// Keys that open a lock when the last of them play the tune. The flag holds the last notes
// struck as the digits of a number, the newest last.
struct last_notes {
    int slot = 0;
    std::string tune;
    std::string key;  // one of the keys, which tells that the stage has them
};

struct stage_folds {
    std::vector<dial_lock> locks;
    std::vector<typed_number> numbers;
    std::vector<last_notes> tunes;
    std::vector<std::string> drawings;
    // An object's picture number that shows the picture it started with looks and plays as if
    // its picture was never changed, unless a rule reads the number (`numbers_read`).
    std::vector<std::pair<std::string, int>> start_pictures;
    std::vector<std::string> numbers_read;
};

// What the stage folds, as far as the world holds the objects each fold names (and its
// drawings catch no taps): found once, since a stage keeps its objects.
stage_folds folds_in(int stage, engine::world& w);

// The record with the folds applied; `hidden_texts` gains the objects whose text the key must
// not hold.
void fold_record(const stage_folds& f, game::save_record& r, std::vector<std::string>& hidden_texts);

// For each lock set wrong whose dials are all among the `reachable` taps: the play-script lines
// that set it right.
std::vector<std::string> setting_actions(const stage_folds& f, const std::array<int, 200>& flags,
                                         const std::vector<std::string>& reachable);

}  // namespace app
