/*
 * Plays a script against the game without a window and turns the outcome into an exit status: 0
 * when it passes, 1 when a command fails, 2 when the script or a stage file cannot be used. The
 * script is parsed before any game object is made, so a malformed line ends the run early. After
 * that the script drives time itself, through the step hook.
 */
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/scratch_folder.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "game_session.hpp"
#include "log_outputs.hpp"
#include "play_script.hpp"
#include "runs.hpp"

namespace app {

int run_headless(const settings& s, const data_paths& paths) {
    // A folder opens as a stream too, and reads as an empty script that passes.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(s.script, ec)) {
        std::cerr << "cannot read play script " << s.script << ": not a file\n";
        return 2;
    }
    std::ifstream in(s.script);
    if (!in) {
        std::cerr << "cannot read play script " << s.script << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<script_line> lines;
    try {
        lines = parse_script(text.str());
    } catch (const script_error& e) {
        std::cerr << s.script.string() << ": " << e.what() << "\n";
        return 2;
    }

    // Set before the session starts, so that the script's log checks can also find lines written
    // during the first stage load.
    engine::log().keep_in_memory(true);
    attach_log_outputs(s);

    // A store folder of the run's own, so that a script never touches the player's saves.
    std::optional<engine::scratch_folder> scratch;
    // Declared outside the try block, and so before the session, whose store works in this folder
    // and must be gone first.
    if (!s.data_dir) scratch.emplace("hopebox-run");
    std::filesystem::path store_dir = s.data_dir ? *s.data_dir : scratch->path();

    engine::headless_device dev;
    if (s.display) dev.display = *s.display;
    dev.plat = s.platform;
    if (s.system_language) dev.language = *s.system_language;
    dev.splash_seconds = s.splash_seconds;
    engine::simulated_audio audio;

    try {
        game_session session(s, paths, store_dir, dev, audio);
        auto& w = session.world();
        w.set_fixed_rate(30);
        session.start();
        engine::headless_renderer renderer(dev.display);

        script_hooks hooks;
        // The device clock and the world move on by the same thirtieth of a second; the script's
        // waits count on this length, 30 steps to a second.
        hooks.step = [&] {
            dev.clock += 1.0 / 30;
            w.step(1.0 / 30);
        };
        hooks.screenshot = [&](const std::filesystem::path& file) {
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            renderer.draw(w);
            renderer.save_png(file);
            w.mark_drawn();
        };
        hooks.screenshot_dir = s.screenshots.value_or(std::filesystem::current_path());

        auto result = run_script(lines, w, hooks);
        if (result.status != 0) std::cerr << s.script.string() << ": " << result.message << "\n";
        return result.status;
    } catch (const engine::stage_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const script_error& e) {
        std::cerr << s.script.string() << ": " << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
