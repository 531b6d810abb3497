// Picture decoding: QOI by its own small codec, anything else through SDL_image; either way
// 0xAARRGGBB pixels, row 0 at the top. Decoding needs no SDL_Init, so the headless tools and
// tests call it freely.
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/image.hpp"
#include "qoi_codec.hpp"

namespace engine {

namespace {

// Ids start at 1 so that 0 can never name a decoded image in a drawing cache.
std::atomic<std::uint64_t> next_image_id{1};

struct surface_deleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_deleter>;

}  // namespace

std::shared_ptr<const image> decode_image(const bytes& data) {
    if (data.empty()) return nullptr;
    if (is_qoi(data)) {
        auto out = decode_qoi(data);
        if (out) out->id = next_image_id.fetch_add(1, std::memory_order_relaxed);
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    surface_ptr loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return nullptr;
    // Converting also turns a palette's colour key into alpha, so every picture reads alike.
    surface_ptr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return nullptr;

    auto out = std::make_shared<image>();
    out->width = argb->w;
    out->height = argb->h;
    out->pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    const auto* src = static_cast<const std::uint8_t*>(argb->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(argb->w) * sizeof(std::uint32_t);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w),
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch), row_bytes);
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    out->id = next_image_id.fetch_add(1, std::memory_order_relaxed);
    return out;
}

}  // namespace engine
