// Draws frames without a window: SDL's software renderer on an ARGB8888 surface, through the
// same painter as the window, for screenshots of play scripts and pixel tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "engine/device.hpp"
#include "engine_sdl/frame_painter.hpp"

namespace engine {

class world;

// Needs no SDL_Init: the software renderer draws into plain memory, so it works with any
// video driver, SDL_VIDEODRIVER=dummy included, and with none initialised at all.
class headless_renderer {
public:
    // A surface of the display size the game is told (the headless device's --display).
    // Throws std::runtime_error when SDL cannot make the surface or the renderer.
    explicit headless_renderer(pixel_size size);
    ~headless_renderer();
    headless_renderer(const headless_renderer&) = delete;
    headless_renderer& operator=(const headless_renderer&) = delete;

    // Paints the world and finishes the frame, so the surface holds it afterwards.
    void draw(const world& w);
    // Writes the last frame; throws std::runtime_error naming the file when it cannot.
    void save_png(const std::filesystem::path& path) const;

    pixel_size size() const { return size_; }
    // 0xAARRGGBB of one pixel of the last frame, row 0 at the top.
    std::uint32_t pixel(int x, int y) const;
    // The whole frame; pitch in bytes is surface()->pitch.
    const SDL_Surface* surface() const { return surface_; }
    const frame_painter& painter() const { return *painter_; }
    frame_painter& painter() { return *painter_; }

private:
    pixel_size size_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<frame_painter> painter_;
};

}  // namespace engine
