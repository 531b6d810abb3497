// QOI through Debian's qoi.h, whose implementation lives in this one file. QOI keeps bytes in
// the order R, G, B, A; our pixels are 0xAARRGGBB words.
#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#include <qoi.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "qoi_codec.hpp"

namespace engine {

namespace {

constexpr char qoi_magic[4] = {'q', 'o', 'i', 'f'};

// qoi.h allocates with malloc by default, so its buffers must go back through free and not delete.
struct malloc_deleter {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

// The size test comes first, so that memcmp does not read past shorter data.
bool is_qoi(const bytes& data) { return data.size() >= 4 && std::memcmp(data.data(), qoi_magic, 4) == 0; }

std::shared_ptr<image> decode_qoi(const bytes& data) {
    // The decoder takes its length as an int, which a larger size would not fit.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    qoi_desc desc{};
    // The last argument asks for 4 channels whatever the file stores, so the loop below can count
    // on 4 bytes a pixel.
    std::unique_ptr<void, malloc_deleter> rgba(qoi_decode(data.data(), static_cast<int>(data.size()), &desc, 4));
    if (!rgba) return nullptr;
    auto out = std::make_shared<image>();
    out->width = static_cast<int>(desc.width);
    out->height = static_cast<int>(desc.height);
    const std::size_t count = static_cast<std::size_t>(desc.width) * desc.height;
    // Turned into words where they lie, then copied once: no pass that only clears memory.
    auto* words = static_cast<std::uint32_t*>(rgba.get());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t p[4];
        // The bytes are copied out first because the new word overwrites the same four: 10 20 30
        // FF in hex becomes 0xFF102030.
        std::memcpy(p, words + i, 4);
        words[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    out->pixels.assign(words, words + count);
    return out;
}

bytes encode_qoi(int width, int height, const std::vector<std::uint32_t>& argb) {
    // The encoder reads width * height pixels without knowing the vector's length, so the two must
    // agree.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    std::vector<std::uint8_t> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t v = argb[i];
        // The reverse of the decoder's packing: 0xFF102030 is written as 10 20 30 FF.
        rgba[i * 4] = static_cast<std::uint8_t>(v >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(v);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    const qoi_desc desc{static_cast<unsigned int>(width), static_cast<unsigned int>(height), 4, QOI_SRGB};
    int length = 0;
    std::unique_ptr<void, malloc_deleter> encoded(qoi_encode(rgba.data(), &desc, &length));
    if (!encoded || length <= 0) return {};
    const auto* b = static_cast<const std::uint8_t*>(encoded.get());
    // A copy, since the encoder's own buffer is freed on return.
    return bytes(b, b + length);
}

}  // namespace engine
