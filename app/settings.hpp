// The command line of the executable: the window by default, or a headless play script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.hpp"

namespace app {

struct settings {
    bool headless = false;
    bool explore = false;                            // search every order of taps in one stage
    std::optional<long> explore_budget;              // stop the search after this many states
    std::filesystem::path script;
    std::optional<std::filesystem::path> data_dir;   // the store's folder
    std::optional<std::string> system_language;
    engine::platform_kind platform = engine::platform_kind::other;
    std::optional<engine::pixel_size> display;
    std::optional<int> stage;                        // start there instead of the title
    int progress = 0;                                // kept progress at that start
    double splash_seconds = 0;                       // how long the splash screen stands
    std::optional<std::filesystem::path> screenshots;  // folder for relative screenshot names
    std::optional<std::filesystem::path> stages;     // stage files to use instead of the game's
    std::optional<std::filesystem::path> log_file;
    bool log_stderr = false;
};

// Throws std::invalid_argument with a message for the user when the line is wrong.
settings parse_settings(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
