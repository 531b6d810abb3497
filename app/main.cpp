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
    app::settings s;
    try {
        s = app::parse_settings(args);
    } catch (const app::usage_error& e) {
        std::cerr << "hopebox: " << e.what() << " (hopebox --help lists the settings)\n";
        return 2;
    }
    switch (s.what) {
        case app::request::help: std::cout << app::help_text(); return 0;
        case app::request::version: std::cout << app::version_text(); return 0;
        case app::request::write_icon: return app::write_window_icon(s.icon_file) ? 0 : 1;
        case app::request::play: break;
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
