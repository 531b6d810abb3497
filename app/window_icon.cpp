/*
 * Draws the icon pixel by pixel in code, so the window needs no image file, and can save the same
 * picture as a PNG.
 */
#include "window_icon.hpp"

#include <SDL_image.h>

#include <cmath>

namespace app {

// The caller owns the surface and must free it; null means that it could not be created.
SDL_Surface* make_window_icon() {
    constexpr int size = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    // The pitch counts bytes and may include padding, so rows are stepped by it and not by the
    // width.
    const int stride = s->pitch / 4;
    auto put = [&](int x, int y, Uint32 argb) { px[y * stride + x] = argb; };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Uint32 c = 0x00000000;
            bool body = x >= 10 && x < 54 && y >= 26 && y < 56;
            bool lid = x >= 6 && x < 58 && y >= 16 && y < 26;
            bool edge = (body && (x < 12 || x >= 52 || y >= 54)) || (lid && (y < 18 || y >= 24 || x < 8 || x >= 56));
            if (body) c = 0xffd9822b;
            if (lid) c = 0xffe9a04a;
            if (edge) c = 0xff6b4a2b;
            // A heart in the middle of the box: two circles over a triangle.
            float hx = (static_cast<float>(x) - 32) / 9, hy = (static_cast<float>(y) - 40) / 9;
            // Zero or less lies inside the heart curve: the centre (32, 40) gives -1. Rows run
            // downwards, hence the flipped sign of the last term.
            float heart = std::pow(hx * hx + hy * hy - 1, 3.0f) - hx * hx * hy * hy * hy * -1;
            if (body && heart <= 0) c = 0xfffff6e0;
            put(x, y, c);
        }
    }
    return s;
}

bool write_window_icon(const std::filesystem::path& file) {
    SDL_Surface* icon = make_window_icon();
    if (!icon) return false;
    bool ok = IMG_SavePNG(icon, file.string().c_str()) == 0;
    SDL_FreeSurface(icon);
    return ok;
}

}  // namespace app
