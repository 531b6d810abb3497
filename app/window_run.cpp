#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine_sdl/mixer_audio.hpp"
#include "engine_sdl/sdl_window.hpp"
#include "engine_sdl/window_device.hpp"
#include "game_session.hpp"
#include "log_outputs.hpp"
#include "runs.hpp"

namespace app {
namespace {

std::filesystem::path default_store_dir() {
    char* pref = SDL_GetPrefPath("hopebox", "hopebox");
    if (!pref) return std::filesystem::current_path();
    std::filesystem::path p = pref;
    SDL_free(pref);
    return p;
}

std::unique_ptr<engine::audio_backend> open_audio() {
    try {
        return std::make_unique<engine::mixer_audio>();
    } catch (const std::exception& e) {
        // No sound device: the game is still playable, silently.
        engine::log_line(std::string("no sound: ") + e.what());
        return std::make_unique<engine::simulated_audio>();
    }
}

}  // namespace

int run_window(const settings& s, const data_paths& paths) {
    attach_log_outputs(s);
    engine::sdl_window win;
    engine::window_device dev(win);
    dev.set_platform(s.platform);
    if (s.system_language) dev.set_system_language(*s.system_language);
    auto audio = open_audio();

    try {
        game_session session(s, paths, s.data_dir.value_or(default_store_dir()), dev, *audio);
        auto& w = session.world();
        session.start();

        constexpr double frame_seconds = 1.0 / 30;
        auto last = SDL_GetTicks64();
        while (!win.quit_requested()) {
            // Busy frames come every 1/30 s; with nothing moving the loop sleeps in the event
            // wait until the player does something.
            double since = static_cast<double>(SDL_GetTicks64() - last) / 1000.0;
            bool busy = w.needs_redraw();
            int timeout = busy ? std::max(0, static_cast<int>((frame_seconds - since) * 1000)) : 1000;
            win.pump_events(w, timeout);
            auto now = SDL_GetTicks64();
            since = static_cast<double>(now - last) / 1000.0;
            if (since < frame_seconds && !w.needs_redraw()) continue;
            w.step(since);
            last = now;
            if (w.needs_redraw()) {
                win.draw(w);
                w.mark_drawn();
            }
        }
        if (session.kv().unflushed()) session.kv().flush();
        return 0;
    } catch (const engine::stage_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
