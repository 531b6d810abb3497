// The game's own icon: a little hope box with a heart on its lid, drawn in code so the window,
// the desktop entry and the installed icon all show the same picture.
#pragma once

#include <filesystem>

#include <SDL.h>

namespace app {

// A new 64 x 64 surface; the caller frees it.
SDL_Surface* make_window_icon();
// Writes the icon as a PNG file; false when it cannot.
bool write_window_icon(const std::filesystem::path& file);

}  // namespace app
