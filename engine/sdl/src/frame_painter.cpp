// The one drawing walk of the game. Pictures become textures cached by image id; texts are
// rendered by SDL_ttf once per (text, size, colour, language, width, alignment) and reused.
#include "engine_sdl/frame_painter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/line_break.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"
#include "engine_sdl/font_finder.hpp"

namespace engine {

namespace {

constexpr float screen_units_high = 960;
constexpr float play_area_units_wide = 540;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Clamping first keeps an out-of-range tint from wrapping around in the 8-bit result. The value is
// rounded, not truncated: 0.5 gives 127.5 and so 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Left leaves the switch for the last return, which also catches a value outside the enum.
int wrapped_align(text_align a) {
    switch (a) {
        case text_align::center: return TTF_WRAPPED_ALIGN_CENTER;
        case text_align::right: return TTF_WRAPPED_ALIGN_RIGHT;
        case text_align::left: break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

// The scale comes from the height alone. For 1920 x 1080 it is 1080 / 960 = 1.125, half the play
// area is 303.75 pixels, and the edges round to 656 and 1264, so the area is 608 wide. For 400 x
// 960 the edges would be -70 and 470 and are cut to 0 and 400. A height of zero gives scale 0 and
// an empty area, which paint checks for.
screen_layout screen_layout::of(pixel_size output) {
    screen_layout l;
    l.pixels_per_unit = output.height > 0 ? static_cast<float>(output.height) / screen_units_high : 0.0f;
    l.centre_x = static_cast<float>(output.width) / 2.0f;
    l.centre_y = static_cast<float>(output.height) / 2.0f;
    const float half_width = play_area_units_wide / 2.0f * l.pixels_per_unit;
    const int left = std::max(0, static_cast<int>(std::lround(l.centre_x - half_width)));
    const int right = std::min(output.width, static_cast<int>(std::lround(l.centre_x + half_width)));
    l.play_area = {left, 0, std::max(0, right - left), std::max(0, output.height)};
    return l;
}

// World y grows upwards and pixel y downwards, hence the minus on c.y; half the size then moves
// from the centre to the top left corner. At 1920 x 1080, centre (0, 100) with size (200, 100)
// becomes x 847.5, y 371.25, 225 wide and 112.5 high.
SDL_FRect screen_layout::to_pixels(vec2 c, vec2 s) const {
    const float w = s.x * pixels_per_unit;
    const float h = s.y * pixels_per_unit;
    return {centre_x + c.x * pixels_per_unit - w / 2.0f, centre_y - c.y * pixels_per_unit - h / 2.0f, w, h};
}

frame_painter::frame_painter(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf counts its initialisations, so the painter may start it beside anyone else.
    if (TTF_Init() == 0) ttf_started_ = true;
    else log_line(std::string("render: SDL_ttf cannot start, texts are not drawn: ") + TTF_GetError());
}

// Textures and fonts go before TTF_Quit, since a font must not be closed after SDL_ttf has shut
// down. The quit is skipped when our own TTF_Init failed, so the library's count stays balanced.
frame_painter::~frame_painter() {
    for (auto& [id, e] : images_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [lang, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_started_) TTF_Quit();
}

void frame_painter::paint(const world& w, pixel_size output) {
    // Counted before the walk: draw_text stamps entries with this number and evict measures their
    // age against it.
    ++paints_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const screen_layout layout = screen_layout::of(output);
    // With no visible area the walk is skipped, but evict below still runs, so cached texts go on
    // ageing.
    if (layout.play_area.w > 0 && layout.play_area.h > 0) {
        // Objects reaching past the play area are cut here, which keeps the side bars black.
        SDL_RenderSetClipRect(renderer_, &layout.play_area);
        for (auto& root : w.roots()) draw_tree(*root, layout, w.text_language());
        for (auto& root : w.kept_roots()) draw_tree(*root, layout, w.text_language());
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    evict();
}

// An inactive object ends the walk for its whole subtree. An object's picture is drawn first, then
// its text, then its children, so each covers the one before.
void frame_painter::draw_tree(const object& o, const screen_layout& layout, const std::string& language) {
    // The walk starts at roots, so the own flag along the way is the same as active in hierarchy.
    if (!o.active_self()) return;
    if (o.image() || o.text()) {
        const vec3 p = o.world_position();
        const vec3 s = o.world_scale();
        const vec2 size = o.size();
        // A negative scale mirrors the object; its rectangle stays where it was.
        const float sx = size.x * s.x;
        const float sy = size.y * s.y;
        // to_pixels needs sizes that are not negative, so the sign is taken off here and survives
        // only as a flip. Width 100 at scale -2 gives a rectangle 200 units wide, mirrored
        // horizontally.
        const SDL_FRect rect = layout.to_pixels({p.x, p.y}, {std::fabs(sx), std::fabs(sy)});
        int flip = SDL_FLIP_NONE;
        if (sx < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (sy < 0) flip |= SDL_FLIP_VERTICAL;
        if (o.image()) draw_image(*o.image(), rect, static_cast<SDL_RendererFlip>(flip));
        // Text gets no flip: a mirrored object still shows readable text. Only the vertical scale
        // sets the glyph height.
        if (o.text()) draw_text(*o.text(), rect, std::fabs(s.y), layout, language);
    }
    for (auto& child : o.children()) draw_tree(*child, layout, language);
}

void frame_painter::draw_image(const image_part& part, const SDL_FRect& rect, SDL_RendererFlip flip) {
    const Uint8 alpha = channel(part.tint.a);
    if (alpha == 0 || rect.w <= 0 || rect.h <= 0) return;
    const Uint8 r = channel(part.tint.r), g = channel(part.tint.g), b = channel(part.tint.b);
    // A part without a picture is a plain rectangle in its tint. A picture whose texture could not
    // be made draws nothing instead of falling back to that rectangle.
    if (part.pic && part.pic->source) {
        const picture& pic = *part.pic;
        const image_entry* entry = entry_for(pic.source);
        if (!entry || !entry->texture) return;
        SDL_Texture* tex = entry->texture;
        // Blending is the software renderer's slowest path; an opaque picture at full alpha
        // looks the same copied straight, and scenes are the biggest pictures of a frame.
        SDL_SetTextureBlendMode(tex, entry->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect src{pic.x, pic.y, pic.w, pic.h};
        // An empty source region means the whole image.
        if (src.w <= 0 || src.h <= 0) src = {0, 0, pic.source->width, pic.source->height};
        // Tint and alpha are state of the texture, which all parts showing this image share, so
        // they are set again before every copy.
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_RenderCopyExF(renderer_, tex, &src, &rect, 0.0, nullptr, flip);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, r, g, b, alpha);
        SDL_RenderFillRectF(renderer_, &rect);
    }
}

// The returned pointer stays good while other images are added, as unordered_map does not move its
// elements; it ends when the entry is erased here or in evict.
const frame_painter::image_entry* frame_painter::entry_for(const std::shared_ptr<const image>& img) {
    auto it = images_.find(img->id);
    if (it != images_.end() && !it->second.source.expired()) return &it->second;
    // The id is known but its image is gone, so the old texture must not stand in for the new
    // image.
    if (it != images_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        images_.erase(it);
    }
    image_entry e;
    e.source = img;
    // SDL_UpdateTexture reads height rows of width * 4 bytes, so a pixel buffer of another length
    // is refused before it could be read past its end.
    if (img->width > 0 && img->height > 0 &&
        img->pixels.size() == static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height)) {
        e.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
        if (e.texture) {
            SDL_UpdateTexture(e.texture, nullptr, img->pixels.data(), img->width * 4);
            e.opaque =
                std::all_of(img->pixels.begin(), img->pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xff; });
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    if (!e.texture)
        log_line("render: cannot make a texture of a " + std::to_string(img->width) + "x" +
                 std::to_string(img->height) + " picture: " + SDL_GetError());
    // Stored even without a texture, so a failure is not tried and logged again at each paint
    // while the image lives.
    return &images_.emplace(img->id, e).first->second;
}

// One font per language serves all sizes: 32 is only the opening size, and draw_text sets the real
// one before measuring. A failed lookup is caught and remembered as null, so a missing font costs
// the texts but not the frame.
TTF_Font* frame_painter::font_for(const std::string& language) {
    auto it = fonts_.find(language);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttf_started_) {
        try {
            const font_face face = find_font_face(language);
            font = open_font_face(face, 32);
            if (!font) log_line("render: cannot open " + face.file + ": " + TTF_GetError());
        } catch (const std::exception& e) {
            log_line(std::string("render: texts are not drawn: ") + e.what());
        }
    }
    fonts_[language] = font;
    return font;
}

void frame_painter::draw_text(const text_part& part, const SDL_FRect& rect, float glyph_scale,
                              const screen_layout& layout, const std::string& language) {
    const Uint8 alpha = channel(part.tint.a);
    if (part.text.empty() || alpha == 0) return;
    // The glyph height follows the object's scale, as its rectangle does, so a scaled canvas
    // keeps its texts inside their boxes.
    const int pixel_size = static_cast<int>(std::lround(part.size * glyph_scale * layout.pixels_per_unit));
    if (pixel_size < 1) return;
    const SDL_Color fg{channel(part.tint.r), channel(part.tint.g), channel(part.tint.b), 255};
    // The wrap width is rounded down, so box widths of 303.2 and 303.75 share one texture, while a
    // change of a whole pixel renders the text anew.
    text_key key{part.text,
                 pixel_size,
                 (std::uint32_t{fg.r} << 16) | (std::uint32_t{fg.g} << 8) | fg.b,
                 language,
                 std::max(0, static_cast<int>(std::floor(rect.w))),
                 part.align};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        text_entry e;
        if (TTF_Font* font = font_for(language)) {
            // Size and alignment stay on the shared font from the text before, so both are set
            // before break_lines measures with it.
            TTF_SetFontSize(font, pixel_size);
            TTF_SetFontWrappedAlign(font, wrapped_align(part.align));
            // Our own line breaks, by the rules of each script; SDL_ttf then breaks only there.
            const std::string lines =
                break_lines(part.text, static_cast<float>(key.wrap_width), [font](std::string_view s) {
                    int w = 0, h = 0;
                    TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
                    return static_cast<float>(w);
                });
            if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), fg, 0)) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                e.w = s->w;
                e.h = s->h;
                SDL_FreeSurface(s);
                if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            }
            if (!e.texture) log_line("render: cannot draw text \"" + part.text + "\": " + TTF_GetError());
        }
        // A text that failed is stored too, with a null texture, and is not rendered again until
        // its entry is evicted.
        it = texts_.emplace(std::move(key), e).first;
    }
    text_entry& e = it->second;
    e.last_used = paints_;
    if (!e.texture) return;
    float x = rect.x;
    // This places the finished block in its box; SDL_ttf has already aligned the lines within it.
    // A block of 200 in a box of 300 starts 50 in, and one wider than its box sticks out equally
    // on both sides.
    if (part.align == text_align::center) x = rect.x + (rect.w - static_cast<float>(e.w)) / 2.0f;
    if (part.align == text_align::right) x = rect.x + rect.w - static_cast<float>(e.w);
    const float y = rect.y + (rect.h - static_cast<float>(e.h)) / 2.0f;
    // Whole pixels: a text drawn between pixels would be blurred by a linear filter.
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e.w), static_cast<float>(e.h)};
    SDL_SetTextureAlphaMod(e.texture, alpha);
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
}

void frame_painter::evict() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used at paint 10 is kept through paint 100 and freed at 101. Images have no
        // such age limit: they stay, drawn or not, until their source is gone.
        if (it->second.last_used + text_keep_paints < paints_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
