/*
 * Paints a volume display straight onto the renderer: a translucent panel near the top centre, a
 * speaker, a red cross when muted, and ten bars. Everything is placed relative to the panel's
 * corner and scaled by the output height, so it keeps its proportions at any window size. Later
 * shapes cover earlier ones, so the panel has to come first.
 */
#include "engine_sdl/volume_gauge.hpp"

#include <algorithm>

namespace engine {

void draw_volume_gauge(SDL_Renderer* renderer, pixel_size output, int percent, bool muted) {
    // Sizes in units of the play area, which is output.height / 960 pixels a unit.
    const float u = static_cast<float>(output.height) / 960.0f;
    const float w = 250 * u, h = 56 * u;
    const float x = (static_cast<float>(output.width) - w) / 2.0f, y = 96 * u;
    // Without blending the panel's alpha would be ignored and the panel would be opaque. The mode
    // stays set on the renderer after the return.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0x24, 0x1f, 0x2e, 0xd8);
    const SDL_FRect panel{x, y, w, h};
    SDL_RenderFillRectF(renderer, &panel);

    // The speaker: a box and a cone.
    const SDL_Color ink{0xf2, 0xb1, 0x34, 0xff};
    SDL_SetRenderDrawColor(renderer, ink.r, ink.g, ink.b, ink.a);
    const SDL_FRect box{x + 16 * u, y + 21 * u, 10 * u, 14 * u};
    SDL_RenderFillRectF(renderer, &box);
    const SDL_Vertex cone[3] = {{{x + 24 * u, y + 28 * u}, ink, {0, 0}},
                                {{x + 40 * u, y + 12 * u}, ink, {0, 0}},
                                {{x + 40 * u, y + 44 * u}, ink, {0, 0}}};
    SDL_RenderGeometry(renderer, nullptr, cone, 3, nullptr, 0);
    if (muted) {
        SDL_SetRenderDrawColor(renderer, 0xe0, 0x40, 0x40, 0xff);
        // Seven copies of each stroke, half a pixel apart, make the thin lines look about three
        // pixels thicker.
        for (float t = -1.5f; t <= 1.5f; t += 0.5f) {
            SDL_RenderDrawLineF(renderer, x + 12 * u + t, y + 10 * u, x + 46 * u + t, y + 46 * u);
            SDL_RenderDrawLineF(renderer, x + 46 * u + t, y + 10 * u, x + 12 * u + t, y + 46 * u);
        }
    }

    // Ten bars rising left to right; those up to the volume are lit.
    const int lit = muted ? 0 : std::clamp((percent + 5) / 10, 0, 10);
    // The volume is rounded to the nearest ten: 44 lights four bars and 45 lights five, while
    // anything below 5 lights none.
    for (int i = 0; i < 10; ++i) {
        // Heights run from 10 to 38.8 units, and each bar is measured up from the same base line
        // at 46.
        const float bar_h = (10 + 3.2f * static_cast<float>(i)) * u;
        const SDL_FRect bar{x + (58 + 18 * static_cast<float>(i)) * u, y + 46 * u - bar_h, 12 * u, bar_h};
        if (i < lit) SDL_SetRenderDrawColor(renderer, ink.r, ink.g, ink.b, 0xff);
        else SDL_SetRenderDrawColor(renderer, 0x6a, 0x60, 0x78, 0xff);
        SDL_RenderFillRectF(renderer, &bar);
    }
}

}  // namespace engine
