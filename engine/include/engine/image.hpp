// Decoded pictures. An image is decoded pixels; a picture is a rectangle of one image with a
// pivot and a pixels-per-unit value, which is what an image part draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.hpp"

namespace engine {

using bytes = std::vector<std::uint8_t>;

struct image {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, row 0 at the top. A renderer that holds them as a texture empties them when
    // the image can reload them, so that a picture is not held twice.
    mutable std::vector<std::uint32_t> pixels;
    std::uint64_t id = 0;  // unique per decoded image, so drawing can cache it
    // Decodes the pixels again from the picture's file (a texture the renderer lost is made
    // anew from them); empty for an image made in memory, which keeps its pixels.
    std::function<std::vector<std::uint32_t>()> reload;
    // The texture one renderer made of the image, freed with it: a stage's pictures leave the
    // renderer's memory as soon as the stage lets them go.
    mutable std::shared_ptr<void> drawn;
};

// Decodes QOI, PNG or any other format SDL_image knows; nullptr when the bytes are no picture.
std::shared_ptr<const image> decode_image(const bytes& data);

// QOI is the format the build writes its pictures in: it decodes several times faster than PNG
// (bench/ measures it), and a stage start decodes every picture the stage shows.
bool is_qoi(const bytes& data);
bytes encode_qoi(int width, int height, const std::vector<std::uint32_t>& argb);

struct picture {
    std::shared_ptr<const image> source;
    int x = 0, y = 0, w = 0, h = 0;  // source rectangle, pixels from the image's top-left
    vec2 pivot;                      // 0..1 within the rectangle, (0, 0) the lower-left corner
    float pixels_per_unit = 100;
};

}  // namespace engine
