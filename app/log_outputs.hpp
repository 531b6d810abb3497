// Sends the game's log to the file and the stream the settings ask for.
#pragma once

#include "settings.hpp"

namespace app {

void attach_log_outputs(const settings& s);

}  // namespace app
