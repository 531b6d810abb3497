// Draws a world into any SDL renderer at a given output size: the window and the headless
// software renderer share it, so a screenshot shows exactly what a player sees.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/device.hpp"
#include "engine/image.hpp"
#include "engine/math.hpp"
#include "engine/parts.hpp"

namespace engine {

class world;
class object;

// Where world units land in an output of some size in pixels. The screen is 960 units high
// whatever the output, origin at its centre, y up; the 540-unit-wide play area is centred,
// so a wider output shows black bars and a narrower one cuts the play area's sides.
struct screen_layout {
    float pixels_per_unit = 1;
    float centre_x = 0, centre_y = 0;  // output pixel of world (0, 0)
    SDL_Rect play_area{};              // the play area clipped to the output, whole pixels

    static screen_layout of(pixel_size output);
    // The output rectangle of a world rectangle given by its centre and size (size >= 0).
    SDL_FRect to_pixels(vec2 world_centre, vec2 world_size) const;
};

class frame_painter {
public:
    // The renderer stays the caller's and must outlive the painter (it owns textures of it).
    explicit frame_painter(SDL_Renderer* renderer);
    ~frame_painter();
    frame_painter(const frame_painter&) = delete;
    frame_painter& operator=(const frame_painter&) = delete;

    // Clears the output to black and draws the stage's roots, then the kept ones, depth first
    // in child order (later siblings above), skipping whatever is inactive in hierarchy.
    // Does not present: the owner of the renderer does, once the frame is complete.
    void paint(const world& w, pixel_size output);

    // How many textures the caches hold; tests use these to see eviction work.
    std::size_t cached_image_count() const { return images_.size(); }
    std::size_t cached_text_count() const { return texts_.size(); }

    // A text texture unused for this many paints is freed (paints happen only on change).
    static constexpr std::uint64_t text_keep_paints = 90;

private:
    struct image_entry {
        std::weak_ptr<const image> source;  // the texture is dropped once the image is gone
        SDL_Texture* texture = nullptr;     // null when the renderer refused it (logged once)
        bool opaque = false;                // every pixel covers what lies below: drawn without blending at full alpha
    };
    struct text_key {
        std::string text;
        int pixel_size = 0;
        std::uint32_t rgb = 0;  // alpha is applied when drawing, so fades reuse one texture
        std::string language;
        int wrap_width = 0;
        text_align align = text_align::left;
        auto operator<=>(const text_key&) const = default;
    };
    struct text_entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t last_used = 0;
    };

    void draw_tree(const object& o, const screen_layout& layout, const std::string& language);
    void draw_image(const image_part& part, const SDL_FRect& rect, SDL_RendererFlip flip);
    void draw_text(const text_part& part, const SDL_FRect& rect, float glyph_scale, const screen_layout& layout,
                   const std::string& language);
    const image_entry* entry_for(const std::shared_ptr<const image>& img);
    TTF_Font* font_for(const std::string& language);
    void evict();

    SDL_Renderer* renderer_;
    bool ttf_started_ = false;
    std::uint64_t paints_ = 0;
    std::unordered_map<std::uint64_t, image_entry> images_;
    std::map<text_key, text_entry> texts_;
    std::map<std::string, TTF_Font*> fonts_;  // null: no face for that language (logged once)
};

}  // namespace engine
