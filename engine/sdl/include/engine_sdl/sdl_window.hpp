// The game's window: an SDL window and renderer drawing through the frame painter at the
// drawable size, and the event pump that turns mouse (and SDL's touch-as-mouse) into input.
#pragma once

#include <memory>

#include <SDL.h>

#include "engine/device.hpp"
#include "engine/math.hpp"
#include "engine_sdl/frame_painter.hpp"

namespace engine {

class world;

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
    void handle_event(const SDL_Event& e, world& w);
    vec2 to_drawable(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frame_painter> painter_;
    bool quit_ = false;
};

}  // namespace engine
