// The ways the executable runs the game: a real window, a headless play script, or the search.
#pragma once

#include "data_paths.hpp"
#include "settings.hpp"

namespace app {

// Exit status 0 when every expectation held, 1 when one failed, 2 when the script cannot run.
int run_headless(const settings& s, const data_paths& paths);
int run_window(const settings& s, const data_paths& paths);
// Exit status 0 when every reachable state can still reach the stage's goal and no error was
// met, 1 otherwise, 2 when the stage cannot run.
int run_explore(const settings& s, const data_paths& paths);

}  // namespace app
