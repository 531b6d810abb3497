// Draws placeholder pictures: a look's shape, label and clue text, fitted to the object's size,
// on a picture two pixels larger on every side, because the game drops that border when it loads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image.hpp"

#include "cjk_fonts.hpp"
#include "look.hpp"

namespace game::assetgen {

constexpr int picture_border = 2;  // pixels on each side that the game never shows

struct raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, straight alpha, row 0 at the top
};

class painter {
public:
    painter() = default;  // opens the fonts; throws when they are missing

    // width and height are the visible size (the object's size in pixels, at least 1 each);
    // the raster is width + 4 by height + 4, its border a copy of the nearest visible pixel.
    raster draw(const look& l, int width, int height) const;

private:
    cjk_fonts fonts_;
};

// The picture file of a raster, in the QOI format the game decodes fastest; the same raster
// always gives the same bytes.
engine::bytes encode_picture(const raster& r);

}  // namespace game::assetgen
