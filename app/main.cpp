// hopebox: the window by default, a play script run headless (--headless --script FILE), or
// the search of every order of taps in one stage (--explore).
#include <iostream>
#include <stdexcept>

#include "data_paths.hpp"
#include "runs.hpp"
#include "settings.hpp"
#include "window_icon.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write-icon") return app::write_window_icon(args[1]) ? 0 : 1;
    app::settings s;
    try {
        s = app::parse_settings(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << "\n" << app::usage();
        return 2;
    }
    try {
        auto paths = app::find_data(app::executable_path(argv[0]));
        if (s.stages) paths.stages = app::stages_from(*s.stages, paths.stages);
        if (s.explore) return app::run_explore(s, paths);
        return s.headless ? app::run_headless(s, paths) : app::run_window(s, paths);
    } catch (const std::exception& e) {
        std::cerr << "hopebox: " << e.what() << "\n";
        return 2;
    }
}
