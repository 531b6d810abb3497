// The headless frame: software renderer on a surface we own. SDL batches render commands,
// so draw() ends with a present, which flushes them into the surface.
#include "engine_sdl/headless_renderer.hpp"

#include <stdexcept>
#include <string>

#include <SDL_image.h>

#include "engine/world.hpp"

namespace engine {

headless_renderer::headless_renderer(pixel_size size) : size_(size) {
    // A size that is not positive is refused before any SDL object exists, so nothing has to be
    // undone here.
    if (size.width <= 0 || size.height <= 0)
        throw std::runtime_error("headless renderer: bad display size " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("headless renderer: no surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface is freed by hand.
        // The error text is copied first, because a later SDL call may replace it.
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("headless renderer: no software renderer: " + why);
    }
    painter_ = std::make_unique<frame_painter>(renderer_);
}

headless_renderer::~headless_renderer() {
    painter_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    // The renderer draws into this surface, so the surface has to outlive it and goes last.
    SDL_FreeSurface(surface_);
}

void headless_renderer::draw(const world& w) {
    painter_->paint(w, size_);
    SDL_RenderPresent(renderer_);
}

void headless_renderer::save_png(const std::filesystem::path& path) const {
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0)
        throw std::runtime_error("cannot write screenshot " + path.string() + ": " + IMG_GetError());
}

std::uint32_t headless_renderer::pixel(int x, int y) const {
    // Outside the surface the answer is 0, which is also what a fully transparent black pixel
    // gives.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch counts bytes and may exceed width * 4, so the row is found in bytes and only then
    // indexed as 32-bit pixels.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace engine
