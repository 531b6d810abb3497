// The small volume gauge the window shows for a moment after M, + or −: a speaker and ten bars,
// drawn with shapes only, so it reads the same in every language.
#pragma once

#include <SDL.h>

#include "engine/device.hpp"

namespace engine {

// Draws the gauge at the top of the play area of an output of that size: the lit bars show the
// volume in tenths, and a muted gauge crosses out its speaker and dims every bar.
void draw_volume_gauge(SDL_Renderer* renderer, pixel_size output, int percent, bool muted);

}  // namespace engine
