// The views over the play that close again without changing it: the confirmation window of
// each button along the top, the map, the message window the rules open, and an item enlarged
// by a double tap. The first three stay open while the player plays on around them, so that
// every state of the stage is there again with each view open, and most states the search met
// were so. The search folds them: a view is opened, used and closed within one action, a view
// an action leaves open is closed at its end, and no state is kept with one open. That is
// sound:
//  - closing a view (No, the map button again, a tap on the message or on the enlarged item)
//    gives back the state as it was before it opened, so a state with a view open reaches
//    whatever the one without it reaches;
//  - a tap that plays on with a view open meets the same rules as without it (no rule reads
//    whether a view is open) and reaches fewer objects, the view lying over some (the enlarged
//    item's close control lies over all);
// so a state with a view open is a dead end just when the one beneath it is.
#pragma once

#include <string>
#include <vector>

#include "engine/world.hpp"
#include "game/save_text.hpp"

namespace app {

// True while the confirmation window or the message window shows, the map lies open or an item
// lies enlarged.
bool view_open(engine::world& w);

// While the confirmation window is closed, which of its buttons are set to show makes no
// difference (a question shows No and its own Yes above the rest), but stage start-up leaves No
// set to show and closing the window hides it: the record leaves them out.
void fold_closed_window(engine::world& w, game::save_record& r);

// The play-script lines that close one view open now, once the game has settled; nothing when
// none is open.
std::string closing_taps(engine::world& w);

// Whether the object is a button that opens a view: what it starts in time is at most the map
// marker's glide, which no tap can race to any effect, so it is not raced.
bool opens_view(const std::string& name);

// For a button that opens a view, given every reachable tap: the actions that open its view,
// use it and close it, as play-script lines. Each question is answered Yes and No, and also
// asked over each other one and answered there, since a second question stacks over the
// first. The map is opened, made smaller or larger by a double tap and closed.
std::vector<std::string> view_actions(const std::string& button, const std::vector<std::string>& reachable);

}  // namespace app
