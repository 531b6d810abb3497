/*
 * Adds up to two outputs to the engine's log; a file named in the settings is appended to, while
 * the fallback file is emptied first.
 */
#include "log_outputs.hpp"

#include <fstream>
#include <iostream>
#include <memory>

#include "engine/log.hpp"

namespace app {

void attach_log_outputs(const settings& s, const std::filesystem::path& fallback) {
    auto path = s.log_file.value_or(fallback);
    if (!path.empty()) {
        // A fresh log for each run of the game.
        auto file = std::make_shared<std::ofstream>(path, s.log_file ? std::ios::app : std::ios::trunc);
        // The lambda shares ownership of the stream, which keeps the file open after this function
        // returns.
        if (*file) engine::log().add_output([file](std::string_view line) { *file << line << '\n' << std::flush; });
        else std::cerr << "cannot write the log to " << path.string() << "\n";
    }
    if (s.log_stderr) engine::log().add_output([](std::string_view line) { std::cerr << line << '\n'; });
}

}  // namespace app
