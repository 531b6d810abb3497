// The two ways the executable runs the game: a real window, or a headless play script.
#pragma once

#include "data_paths.hpp"
#include "settings.hpp"

namespace app {

// Exit status 0 when every expectation held, 1 when one failed, 2 when the script cannot run.
int run_headless(const settings& s, const data_paths& paths);
int run_window(const settings& s, const data_paths& paths);

}  // namespace app
