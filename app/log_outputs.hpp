// Sends the game's log to the file and the stream the settings ask for.
#pragma once

#include <filesystem>

#include "settings.hpp"

namespace app {

// The log file is --log when given, else the fallback (none when the fallback is empty).
void attach_log_outputs(const settings& s, const std::filesystem::path& fallback = {});

}  // namespace app
