// Play scripts: one command a line, run headless against a game session. Taps go through
// hit-testing as a finger's would, so a script proves that data, layout and code agree.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/world.hpp"

namespace app {

struct script_line {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

// Throws script_error for a line that cannot run (unknown command, wrong arguments).
std::vector<script_line> parse_script(const std::string& text);

struct script_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct script_hooks {
    std::function<void()> step;                                    // one frame
    std::function<void(const std::filesystem::path&)> screenshot;  // draw and save
    std::filesystem::path screenshot_dir;
};

struct script_result {
    int status = 0;       // 0 every expectation held, 1 one failed
    std::string message;  // "line N: reason" when it failed
};

script_result run_script(const std::vector<script_line>& lines, engine::world& w, const script_hooks& hooks);

}  // namespace app
