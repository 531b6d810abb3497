#include "log_outputs.hpp"

#include <fstream>
#include <iostream>
#include <memory>

#include "engine/log.hpp"

namespace app {

void attach_log_outputs(const settings& s) {
    if (s.log_file) {
        auto file = std::make_shared<std::ofstream>(*s.log_file, std::ios::app);
        if (*file) engine::log().add_output([file](std::string_view line) { *file << line << '\n' << std::flush; });
        else std::cerr << "cannot write the log to " << s.log_file->string() << "\n";
    }
    if (s.log_stderr) engine::log().add_output([](std::string_view line) { std::cerr << line << '\n'; });
}

}  // namespace app
