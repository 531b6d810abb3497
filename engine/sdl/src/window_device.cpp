// The window's answers to the game's device questions.
#include "engine_sdl/window_device.hpp"

#include <SDL.h>

#include "engine/log.hpp"
#include "engine_sdl/sdl_window.hpp"
#include "engine_sdl/system_language.hpp"

namespace engine {

// The locale is looked up once, here, so a system language changed later is not noticed.
window_device::window_device(const sdl_window& win)
    : window_(win), locale_language_(system_language_name(preferred_locales())) {}

pixel_size window_device::display_size() const { return window_.drawable_size(); }

// An override wins over the language found at construction.
std::string window_device::system_language() const {
    return language_override_ ? *language_override_ : locale_language_;
}

// A failure is only logged; the caller gets no sign of it.
void window_device::open_url(const std::string& url) {
    log_line("device: open " + url);
    if (SDL_OpenURL(url.c_str()) != 0) log_line("device: cannot open " + url + ": " + SDL_GetError());
}

}  // namespace engine
