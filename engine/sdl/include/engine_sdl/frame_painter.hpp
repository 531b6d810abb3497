// Draws a world into any SDL renderer at a given output size: the window and the headless
// software renderer share it, so a screenshot shows exactly what a player sees.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

    // Frees every texture, which the next paint makes again: for a renderer whose device was
    // reset, which lost them.
    void forget_textures();

    // Clears the output to black and draws the stage's roots, then the kept ones, depth first
    // in child order (later siblings above), skipping whatever is inactive in hierarchy, lies
    // outside the play area or lies wholly under a later opaque picture: those would not change
    // a pixel. Does not present: the owner of the renderer does, once the frame is complete.
    void paint(const world& w, pixel_size output);

    // What the last paint drew and what it left out as unseen.
    struct paint_counts {
        int drawn = 0;
        int hidden = 0;
    };
    paint_counts last_paint() const { return counts_; }
    // Off: every active picture and text is drawn, covered or not. The frame must come out the
    // same either way; tests and the frame benchmark compare the two.
    void set_skip_unseen(bool on) { skip_unseen_ = on; }

    // How many textures the caches hold; tests use these to see eviction work.
    std::size_t cached_image_count() const;
    std::size_t cached_text_count() const { return texts_.size(); }

    // A text texture unused for this many paints is freed (paints happen only on change).
    static constexpr std::uint64_t text_keep_paints = 90;

private:
    struct texture_of_image {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;  // null when the renderer refused it (logged once)
        bool opaque = false;             // every pixel covers what lies below: drawn without blending at full alpha
        ~texture_of_image();
    };
    struct image_entry {
        std::weak_ptr<const image> source;
        std::weak_ptr<texture_of_image> riding;  // ours, on the image: it goes with the image
        std::shared_ptr<texture_of_image> own;   // when another renderer's texture rides on it
        const texture_of_image* get() const { return own ? own.get() : riding.lock().get(); }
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

    // One texture copy or filled rectangle of the frame, gathered before anything is drawn so
    // that what a later opaque picture covers can be left out.
    struct draw_item {
        SDL_Texture* texture = nullptr;  // null: a rectangle filled with the colour
        SDL_Rect src{};                  // of the texture; w 0: the whole of it
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color colour{};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool covers = false;   // sets every pixel of dst, whatever lay there
        bool is_text = false;  // placed on whole pixels, never mirrored
    };

    void gather_tree(const object& o, const screen_layout& layout, const std::string& language);
    void gather_image(const image_part& part, const SDL_FRect& rect, SDL_RendererFlip flip);
    void gather_text(const text_part& part, const SDL_FRect& rect, float glyph_scale, const screen_layout& layout,
                     const std::string& language);
    void mark_unseen(const SDL_Rect& play_area);
    void draw(const draw_item& item);
    const texture_of_image* texture_for(const std::shared_ptr<const image>& img);
    TTF_Font* font_for(const std::string& language);
    void evict();

    SDL_Renderer* renderer_;
    bool ttf_started_ = false;
    bool skip_unseen_ = true;
    std::vector<draw_item> items_;  // the frame being painted; kept to reuse its memory
    std::vector<bool> unseen_;
    paint_counts counts_;
    std::uint64_t paints_ = 0;
    std::unordered_map<std::uint64_t, image_entry> images_;
    std::map<text_key, text_entry> texts_;
    std::map<std::string, TTF_Font*> fonts_;  // null: no face for that language (logged once)
};

}  // namespace engine
