// The game's window: an SDL window and renderer drawing through the frame painter at the
// drawable size, and the event pump that turns mouse (and SDL's touch-as-mouse) into input.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include <utility>

#include "engine/device.hpp"
#include "engine/math.hpp"
#include "engine_sdl/frame_painter.hpp"

namespace engine {

class world;

// Keys the app answers; the window itself handles fullscreen (F11, Alt+Enter).
enum class window_key { mute, volume_up, volume_down, screenshot };

class sdl_window {
public:
    // Starts SDL's video subsystem (never joystick, game controller or sensor: opening those
    // turns SDL_WaitEventTimeout into polling) and opens a resizable 540 x 960 window titled
    // "hopebox" with an accelerated renderer, or a software one where there is none.
    // Throws std::runtime_error when SDL refuses. SDL_Quit stays with the app.
    sdl_window();
    ~sdl_window();
    sdl_window(const sdl_window&) = delete;
    sdl_window& operator=(const sdl_window&) = delete;

    // Window size in screen coordinates (the drawable may be larger on HiDPI screens).
    void set_size(int width, int height);
    // As large as fits at 9:16 inside the usable area of the window's display (panels and
    // docks left out), the window manager's frame counted, and centred there. The frame is
    // known only once the window manager has framed the window: this waits a moment for it,
    // and the window fits itself again when its frame changes or it moves to another display.
    void fit_to_desktop();
    void set_icon(SDL_Surface* icon);
    // Fullscreen and back. A window manager does it when there is one; on a bare X server,
    // where nobody answers SDL's request, the window covers its display itself.
    void toggle_fullscreen();
    // Minimised or hidden: the app stops time and sound until the window shows again.
    bool paused() const { return minimised_ || hidden_; }
    std::vector<window_key> take_keys() { return std::exchange(keys_, {}); }

    // The splash screen of the game's own: its name on a dark ground.
    void draw_splash();
    // Shows the volume gauge over the game for a moment, from the next draw on.
    void show_volume(int percent, bool muted);
    // True while the gauge stands: the app keeps frames coming so that it goes on time.
    bool gauge_showing() const { return gauge_until_ != 0; }
    // True once after the gauge came or its time ran out: the picture must be drawn again.
    bool take_gauge_change();
    // The next draw also writes the frame to this PNG file, before it is presented.
    void request_screenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    // The renderer's output in pixels: what the game's display size and pointer pixels use.
    pixel_size drawable_size() const;

    // Paints the world and presents it. Call it when the world needs a redraw, not every loop.
    void draw(const world& w);

    // Waits at most timeout_ms for an event (0: only what is queued), then handles every
    // queued one: left-button presses, drags and releases go to w.queue_pointer in drawable
    // pixels; a closed window sets the quit flag; an exposed or resized window marks w changed.
    // Touch events are left alone: SDL already reports each touch as a mouse event too.
    void pump_events(world& w, int timeout_ms);
    bool quit_requested() const { return quit_; }

    SDL_Window* handle() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct borders {
        int top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const borders&) const = default;
    };
    borders frame() const;
    void fit_now();
    void refit_if_frame_changed();
    void handle_event(const SDL_Event& e, world& w);
    vec2 to_drawable(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void save_frame(const std::filesystem::path& file);

    std::unique_ptr<frame_painter> painter_;
    bool fitting_ = false;                           // fit_to_desktop was asked for: keep the window fitted
    borders fitted_with_{};                          // the frame the last fit counted
    bool framed_ = false;                            // a window manager gave the window a frame
    std::optional<SDL_Rect> before_own_fullscreen_;  // the window that covers its display itself
    bool quit_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    std::vector<window_key> keys_;
    std::optional<std::filesystem::path> screenshot_;
    Uint64 gauge_until_ = 0;  // SDL ticks when the gauge goes; 0 while none stands
    int gauge_percent_ = 0;
    bool gauge_muted_ = false;
    bool gauge_changed_ = false;
};

}  // namespace engine
