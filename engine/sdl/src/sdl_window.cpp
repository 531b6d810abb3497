// Window, renderer and event pump. No SDL_RenderSetLogicalSize: the painter maps pixels to
// world units itself (height -> 960 units), so black bars and narrow windows behave as the
// game's own screen fit expects.
#include "engine_sdl/sdl_window.hpp"

#include <stdexcept>
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

sdl_window::sdl_window() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    window_ = SDL_CreateWindow("hopebox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + why);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        log_line(std::string("window: no accelerated renderer, drawing in software: ") + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer for the window: " + why);
    }
    painter_ = std::make_unique<frame_painter>(renderer_);
}

sdl_window::~sdl_window() {
    painter_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdl_window::set_size(int width, int height) { SDL_SetWindowSize(window_, width, height); }

pixel_size sdl_window::drawable_size() const {
    pixel_size s;
    if (SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) != 0) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void sdl_window::draw(const world& w) {
    painter_->paint(w, drawable_size());
    SDL_RenderPresent(renderer_);
}

vec2 sdl_window::to_drawable(int x, int y) const {
    // Mouse positions come in window coordinates; on HiDPI screens the drawable has more pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const pixel_size d = drawable_size();
    const float sx = ww > 0 ? static_cast<float>(d.width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.height) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void sdl_window::pump_events(world& w, int timeout_ms) {
    SDL_Event e;
    if (timeout_ms > 0) {
        if (SDL_WaitEventTimeout(&e, timeout_ms) == 0) return;
        handle_event(e, w);
    }
    while (SDL_PollEvent(&e)) handle_event(e, w);
}

void sdl_window::handle_event(const SDL_Event& e, world& w) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                w.mark_changed();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                w.queue_pointer({pointer_event::press, to_drawable(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                w.queue_pointer({pointer_event::move, to_drawable(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                w.queue_pointer({pointer_event::release, to_drawable(e.button.x, e.button.y)});
            break;
        default:
            break;
    }
}

}  // namespace engine
