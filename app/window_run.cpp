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
#include "sound_settings.hpp"
#include "store_folder.hpp"
#include "window_icon.hpp"

namespace app {
namespace {

constexpr double frame_seconds = 1.0 / 30;
constexpr double default_splash_seconds = 1.2;

std::unique_ptr<engine::audio_backend> open_audio() {
    try {
        return std::make_unique<engine::mixer_audio>();
    } catch (const std::exception& e) {
        // No sound device: the game is still playable, silently.
        engine::log_line(std::string("no sound: ") + e.what());
        return std::make_unique<engine::simulated_audio>();
    }
}

// The argument must be an earlier SDL_GetTicks64 value, or the unsigned difference wraps; 1500
// ticks give 1.5.
double seconds_since(Uint64 then) { return static_cast<double>(SDL_GetTicks64() - then) / 1000.0; }

}  // namespace

int run_window(const settings& s, const data_paths& paths) {
    const auto store_dir = s.data_dir.value_or(default_store_folder());
    std::error_code ec;
    std::filesystem::create_directories(store_dir, ec);
    // Before the log opens: the old folder may hold the last run's log too.
    const std::string moved = s.data_dir ? std::string() : move_old_store_folder(store_dir);
    // The window keeps the last run's log beside the saves, for a player's bug report.
    attach_log_outputs(s, store_dir / "hopebox.log");
    if (!moved.empty()) engine::log_line(moved);
    engine::sdl_window win;
    if (SDL_Surface* icon = make_window_icon()) {
        win.set_icon(icon);
        SDL_FreeSurface(icon);
    }
    if (s.display) win.set_size(s.display->width, s.display->height);
    else win.fit_to_desktop();
    engine::window_device dev(win);
    dev.set_platform(s.platform);
    if (s.system_language) dev.set_system_language(*s.system_language);
    auto audio = open_audio();
    const auto screenshot_dir = s.screenshots.value_or(store_dir / "screenshots");

    try {
        game_session session(s, paths, store_dir, dev, *audio);
        sound_settings sound(session.kv(), *audio);
        auto& w = session.world();
        // The splash stands while the title loads behind it; the music waits for it to go.
        const double splash_seconds = s.splash_seconds > 0 ? s.splash_seconds : default_splash_seconds;
        dev.set_splash_showing(true);
        const Uint64 launched = SDL_GetTicks64();
        win.draw_splash();
        session.start();

        Uint64 last = SDL_GetTicks64();
        bool paused = false;
        int shots = 0;
        while (!win.quit_requested()) {
            const bool splash = dev.splash_showing();
            bool busy = splash || w.needs_redraw() || win.gauge_showing();
            double since = seconds_since(last);
            // Busy frames come every 1/30 s; with nothing moving the loop sleeps in the event wait
            // until the player does something.
            int timeout = busy && !paused ? std::max(1, static_cast<int>((frame_seconds - since) * 1000)) : 1000;
            win.pump_events(w, timeout);
            for (auto key : win.take_keys()) {
                if (key == engine::window_key::mute) sound.toggle_mute();
                if (key == engine::window_key::volume_up) sound.change_volume(10);
                if (key == engine::window_key::volume_down) sound.change_volume(-10);
                if (key != engine::window_key::screenshot) win.show_volume(sound.volume_percent(), sound.muted());
                if (key == engine::window_key::screenshot) {
                    win.request_screenshot(screenshot_dir / ("hopebox-" + std::to_string(++shots) + ".png"));
                    w.mark_changed();
                }
            }
            if (win.paused() != paused) {
                // Minimised or hidden: stage time stands still and the music waits.
                paused = win.paused();
                audio->set_paused(paused);
                last = SDL_GetTicks64();
                engine::log_line(paused ? "paused" : "resumed");
            }
            if (paused) continue;
            if (win.take_gauge_change()) w.mark_changed();
            if (splash) {
                w.discard_input();
                if (seconds_since(launched) >= splash_seconds) {
                    dev.set_splash_showing(false);
                    w.mark_changed();
                }
            }
            since = seconds_since(last);
            // A tap is answered at once; otherwise frames keep their 1/30 s.
            if (since < frame_seconds && !w.input_pending()) continue;
            last = SDL_GetTicks64();
            w.step(since);
            if (dev.splash_showing()) continue;
            if (w.needs_redraw()) {
                win.draw(w);
                w.mark_drawn();
            }
        }
        if (session.kv().unflushed()) {
            try {
                session.kv().flush();
            } catch (const std::runtime_error& e) {
                // The game said so when it could not save; quitting is no failure of the run.
                engine::log_line(std::string("not stored at quit: ") + e.what());
            }
        }
        return 0;
    } catch (const engine::stage_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
