// The command line of the executable: the window by default, or a headless play script; also
// the help, the version and the icon writer, which answer and exit.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device.hpp"

namespace app {

// What the command line asks for: to play, or to answer with a text or a file and exit.
enum class request { play, help, version, write_icon };

struct settings {
    request what = request::play;
    std::filesystem::path icon_file;  // for request::write_icon
    bool headless = false;
    bool explore = false;                   // search every order of taps in one stage
    std::optional<long> explore_budget;     // stop the search after this many states
    std::optional<double> explore_seconds;  // or after this long
    bool explore_by_forks = false;          // expand every state by a fork per action
    bool explore_exact = false;             // tell every setting of every lock apart
    std::filesystem::path script;
    std::optional<std::filesystem::path> data_dir;  // the store's folder
    std::optional<std::string> system_language;
    engine::platform_kind platform = engine::platform_kind::other;
    std::optional<engine::pixel_size> display;
    std::optional<int> stage;                          // start there instead of the title
    int progress = 0;                                  // kept progress at that start
    std::optional<std::array<int, 7>> stage6_visit;    // stage 6's cards and phase kept at that start
    double splash_seconds = 0;                         // how long the splash screen stands
    std::optional<std::filesystem::path> screenshots;  // folder for relative screenshot names
    std::optional<std::filesystem::path> stages;       // stage files to use instead of the game's
    std::optional<std::filesystem::path> log_file;
    bool log_stderr = false;
};

// One setting of the command line: its flag, the name of its value (none for a switch) and one
// line of meaning. The help and the README's table both show this list.
struct setting_doc {
    const char* flag;
    const char* value;  // nullptr for a switch
    const char* meaning;
};
const std::vector<setting_doc>& setting_docs();

// A command line the game cannot take; the message names what is wrong in one line.
struct usage_error : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Throws usage_error.
settings parse_settings(const std::vector<std::string>& args);
std::string help_text();
std::string version_text();

}  // namespace app
