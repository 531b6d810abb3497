// Window, renderer and event pump. No SDL_RenderSetLogicalSize: the painter maps pixels to
// world units itself (height -> 960 units), so black bars and narrow windows behave as the
// game's own screen fit expects.
#include "engine_sdl/sdl_window.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "engine_sdl/font_finder.hpp"
#include "engine_sdl/volume_gauge.hpp"

namespace engine {

// A constructor that throws gets no destructor call, so every failure below undoes the steps
// before it, newest first. The error text is copied before that cleanup, which could overwrite it.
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
        // Losing acceleration is not fatal: the software renderer is tried next, and only the
        // failure of both throws.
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

// The size in pixels that the renderer draws to, which on a HiDPI screen is larger than the
// window's own size. If the renderer cannot tell, the window size stands in for it.
pixel_size sdl_window::drawable_size() const {
    pixel_size s;
    if (SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) != 0) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// All zeros means either that there is no frame or that SDL could not tell. Callers treat both
// alike, as a window not framed so far.
sdl_window::borders sdl_window::frame() const {
    borders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
    return b;
}

// Shows the window, gives its frame up to about 400 ms to appear (40 waits of 10 ms), then sizes
// the window to the desktop. Setting fitting_ also lets later frame or display changes fit it
// again.
void sdl_window::fit_to_desktop() {
    fitting_ = true;
    SDL_ShowWindow(window_);
    // The window manager frames a new window a moment after it shows; without one (a bare X
    // server) there is never a frame, so the wait is short.
    for (int waited = 0; waited < 400 && frame() == borders{}; waited += 10) {
        // Pumping lets SDL learn about the frame while the events stay queued for pump_events().
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    fit_now();
}

void sdl_window::fit_now() {
    // The display index is negative on error, and display 0 is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, 540, 960};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    const borders b = frame();
    // Once a frame has been seen this stays true, even if the borders later read as zero.
    // toggle_fullscreen() relies on it to know that a window manager is there.
    framed_ = framed_ || b != borders{};
    // Kept so that refit_if_frame_changed() can tell a new frame from the old one. Fitting moves
    // the window and so causes further move events; with an unchanged frame those stop there
    // instead of fitting again.
    fitted_with_ = b;
    // SDL sizes the inside of a window, so the frame's share is taken off the usable area first.
    const int room_w = std::max(1, usable.w - b.left - b.right);
    const int room_h = std::max(1, usable.h - b.top - b.bottom);
    // 9:16, never taller than the room nor wider than it.
    const int height = std::max(16, std::min(room_h, room_w * 16 / 9));
    // With 1920x1050 of room, the width would allow a height of 3413, so the height is 1050 and
    // the width 590. With 1080x2400 the width decides: 1080 * 16 / 9 = 1920, and the width comes
    // back as 1080. The minimum height of 16 keeps the width at 9 or more.
    const int width = height * 9 / 16;
    SDL_SetWindowSize(window_, width, height);
    // SDL places the inside of the window; the frame lies around it.
    SDL_SetWindowPosition(window_, usable.x + b.left + (room_w - width) / 2, usable.y + b.top + (room_h - height) / 2);
    log_line("window " + std::to_string(width) + "x" + std::to_string(height) + " in the usable " +
             std::to_string(usable.w) + "x" + std::to_string(usable.h) + ", frame " + std::to_string(b.top) + " " +
             std::to_string(b.left) + " " + std::to_string(b.bottom) + " " + std::to_string(b.right));
}

void sdl_window::refit_if_frame_changed() {
    // Does nothing before fit_to_desktop() has been called, or in either kind of fullscreen, where
    // a fit would shrink the window again. The SDL flag shares a bit with plain fullscreen, so the
    // test catches that as well.
    if (!fitting_ || before_own_fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    if (frame() != fitted_with_) fit_now();
}

void sdl_window::set_icon(SDL_Surface* icon) { SDL_SetWindowIcon(window_, icon); }

// There are two ways to fullscreen: SDL's own when a window manager is present, and covering the
// display by hand when none is. A value in before_own_fullscreen_ means the second is active, and
// holds the rectangle to go back to.
void sdl_window::toggle_fullscreen() {
    if (before_own_fullscreen_) {
        // Copied out first, since reset() destroys the stored rectangle.
        const SDL_Rect r = *before_own_fullscreen_;
        before_own_fullscreen_.reset();
        SDL_SetWindowSize(window_, r.w, r.h);
        SDL_SetWindowPosition(window_, r.x, r.y);
        log_line("window: fullscreen off");
        return;
    }
    // framed_ is asked as well as the current frame, because a window that is already fullscreen
    // may report no borders.
    if (framed_ || frame() != borders{}) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        log_line(full ? "window: fullscreen off" : "window: fullscreen");
        return;
    }
    // No window manager: SDL would take the display's size for the window while the window
    // itself stays as it was, and draw a cut-off frame. Cover the display by hand instead.
    SDL_Rect was{};
    SDL_GetWindowPosition(window_, &was.x, &was.y);
    SDL_GetWindowSize(window_, &was.w, &was.h);
    SDL_Rect whole{};
    // Leaves before anything has changed, so a failed query keeps the window as it was.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &whole) != 0) return;
    // From here until the next toggle, this value also holds back the automatic fitting.
    before_own_fullscreen_ = was;
    SDL_SetWindowPosition(window_, whole.x, whole.y);
    SDL_SetWindowSize(window_, whole.w, whole.h);
    log_line("window: fullscreen, covering the display itself");
}

// Only records what to show; draw() paints it. Each call starts the 1500 ms again, so repeated
// volume changes keep the gauge up.
void sdl_window::show_volume(int percent, bool muted) {
    constexpr Uint64 gauge_ms = 1500;
    gauge_until_ = SDL_GetTicks64() + gauge_ms;
    gauge_percent_ = percent;
    gauge_muted_ = muted;
    gauge_changed_ = true;
}

// Answers true once after show_volume() and once after the gauge runs out, so a caller can redraw
// both to show it and to remove it. The end time is checked only here: until this is called,
// draw() goes on painting an expired gauge. A gauge_until_ of 0 means there is none.
bool sdl_window::take_gauge_change() {
    if (gauge_until_ != 0 && SDL_GetTicks64() >= gauge_until_) {
        gauge_until_ = 0;
        gauge_changed_ = true;
    }
    return std::exchange(gauge_changed_, false);
}

// The gauge goes over the world, and the screenshot is read before the present, because the back
// buffer's contents cannot be relied on afterwards. A screenshot therefore includes a visible
// gauge.
void sdl_window::draw(const world& w) {
    painter_->paint(w, drawable_size());
    if (gauge_until_ != 0) draw_volume_gauge(renderer_, drawable_size(), gauge_percent_, gauge_muted_);
    if (screenshot_) {
        save_frame(*screenshot_);
        // Cleared whether or not the file was written, so one request makes one attempt rather
        // than one per frame.
        screenshot_.reset();
    }
    SDL_RenderPresent(renderer_);
}

void sdl_window::save_frame(const std::filesystem::path& file) {
    const pixel_size size = drawable_size();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return;
    // The pixels are requested in the surface's own format and with its pitch, so they land in its
    // rows without conversion.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0) {
        std::error_code ec;
        // The error code keeps this call from throwing over a folder it cannot create; the PNG
        // write below then fails and is logged.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (IMG_SavePNG(shot, file.string().c_str()) == 0) log_line("screenshot " + file.string());
        else log_line("screenshot not written: " + file.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(shot);
}

// The background is cleared and presented whatever happens to the text, so a missing font costs
// only the name.
void sdl_window::draw_splash() {
    const pixel_size size = drawable_size();
    SDL_SetRenderDrawColor(renderer_, 0x24, 0x1f, 0x2e, 0xff);
    SDL_RenderClear(renderer_);
    // SDL_ttf is started only if it is not running yet, and is left running afterwards.
    if (TTF_WasInit() || TTF_Init() == 0) {
        try {
            // The text size follows the drawable: 960 pixels of height give 80, and small windows
            // stop at 16.
            TTF_Font* font = open_font_face(find_font_face("ja"), std::max(16, size.height / 12));
            if (font) {
                SDL_Surface* text = TTF_RenderUTF8_Blended(font, "hopebox", SDL_Color{0xf2, 0xb1, 0x34, 0xff});
                if (text) {
                    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, text);
                    // Width and height come from the rendered text, so it is centred and copied
                    // without scaling.
                    SDL_Rect at{(size.width - text->w) / 2, (size.height - text->h) / 2, text->w, text->h};
                    SDL_RenderCopy(renderer_, tex, nullptr, &at);
                    SDL_DestroyTexture(tex);
                    SDL_FreeSurface(text);
                }
                TTF_CloseFont(font);
            }
        } catch (const std::exception& e) {
            log_line(std::string("splash without its name: ") + e.what());
        }
    }
    SDL_RenderPresent(renderer_);
}

// With a 540x960 window and a 1080x1920 drawable both factors are 2, so (270, 480) becomes (540,
// 960). A window size of zero gives a factor of 1 instead of a division by zero.
vec2 sdl_window::to_drawable(int x, int y) const {
    // Mouse positions come in window coordinates; on HiDPI screens the drawable has more pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const pixel_size d = drawable_size();
    const float sx = ww > 0 ? static_cast<float>(d.width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.height) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// A positive timeout sleeps until an event comes or the time is up, then empties the queue. Zero
// or less only empties the queue and does not wait.
void sdl_window::pump_events(world& w, int timeout_ms) {
    SDL_Event e;
    if (timeout_ms > 0) {
        if (SDL_WaitEventTimeout(&e, timeout_ms) == 0) return;
        // The wait has already taken this event off the queue, so the loop below would not see it.
        handle_event(e, w);
    }
    while (SDL_PollEvent(&e)) handle_event(e, w);
}

// Window events that may leave the picture stale mark the world as changed. Volume, mute and
// screenshot keys are only queued in keys_, while fullscreen is switched at once. Pointer
// positions are converted to drawable pixels before the world gets them.
void sdl_window::handle_event(const SDL_Event& e, world& w) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                // Hidden and minimised are kept apart because different events end them: being
                // shown does not clear minimised_, nor does being restored clear hidden_.
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    w.mark_changed();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    w.mark_changed();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MOVED:
                    // The frame can arrive or change after fit_to_desktop() has stopped waiting;
                    // these events are the chance to notice it.
                    refit_if_frame_changed();
                    w.mark_changed();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // Another display can have a different usable area, so the fit is made anew
                    // even if the frame is the same.
                    if (fitting_ && !before_own_fullscreen_) fit_now();
                    w.mark_changed();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: w.mark_changed(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key sends repeats, which would otherwise flip fullscreen or mute back and
            // forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                toggle_fullscreen();
            } else if (e.key.keysym.sym == SDLK_m) {
                keys_.push_back(window_key::mute);
            } else if (e.key.keysym.sym == SDLK_PLUS || e.key.keysym.sym == SDLK_EQUALS ||
                       e.key.keysym.sym == SDLK_KP_PLUS) {
                // The key symbol does not take Shift into account, so where plus is typed as Shift
                // and equals, the press arrives as equals.
                keys_.push_back(window_key::volume_up);
            } else if (e.key.keysym.sym == SDLK_MINUS || e.key.keysym.sym == SDLK_KP_MINUS) {
                keys_.push_back(window_key::volume_down);
            } else if (e.key.keysym.sym == SDLK_F12) {
                keys_.push_back(window_key::screenshot);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                w.queue_pointer({pointer_event::press, to_drawable(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so the world sees them as part of a
            // drag and not as hovering.
            if (e.motion.state & SDL_BUTTON_LMASK)
                w.queue_pointer({pointer_event::move, to_drawable(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                w.queue_pointer({pointer_event::release, to_drawable(e.button.x, e.button.y)});
            break;
        default: break;
    }
}

}  // namespace engine
