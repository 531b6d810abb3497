/*
 * Paints a look at a given size into a raster and encodes a raster as PNG bytes in memory. Shapes
 * are signed distance functions that the canvas samples at each pixel centre, usually twice: once
 * in the edge colour, then shrunk by the outline in the main colour. Text is wrapped and sized by
 * a binary search over font sizes, then laid over the shape through its glyph alpha. The canvas
 * holds premultiplied floats until finish fills the border and converts to straight 8-bit ARGB.
 * Font size and outline are state on the shared TTF_Font, so measuring and rendering depend on the
 * order of calls.
 */
#include "painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace game::assetgen {

namespace {

// The floor of the size search: text that does not fit even at this size is still drawn at it, and
// may run over its box.
constexpr int min_font_px = 6;

struct point {
    float x, y;
};

struct box {
    float x, y, w, h;  // visible-area pixels, origin at the visible top-left
};

// Linear blend: t = 0 gives a and t = 1 gives b. Mixing 0.8 towards black with t = 0.45 leaves
// 0.44.
rgb mix(const rgb& a, const rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Premultiplied floating-point pixels: shapes and glyphs are composited "over" with coverage
// as alpha, which keeps antialiased edges right where a shape overlaps another.
class canvas {
public:
    // Starts fully transparent, as the vector zeroes its pixels. A 10 by 10 picture gets a 14 by
    // 14 canvas.
    canvas(int width, int height)
        : width_(width + 2 * picture_border),
          height_(height + 2 * picture_border),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    // Visible-area coordinates; pixels outside the canvas are dropped.
    void blend(int x, int y, const rgb& c, float a) {
        x += picture_border;
        y += picture_border;
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
        a = std::min(a, 1.0f);
        // Premultiplied "over": the new colour is weighted by its alpha and what lies below by the
        // rest. Red at 0.5 on opaque white gives (1, 0.5, 0.5) and alpha 1.
        auto& d = at(x, y);
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }

    // Fills where the signed distance (pixels, negative inside) says, antialiased over one pixel.
    template <class Distance, class Colour>
    void fill(Distance distance, Colour colour_at, float alpha = 1) {
        // Runs over the border too, hence the negative start; blend shifts the coordinates back
        // into the array.
        for (int y = -picture_border; y < height_ - picture_border; ++y) {
            for (int x = -picture_border; x < width_ - picture_border; ++x) {
                float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                // Half a pixel either side of the edge is the ramp: distance -0.5 or less covers
                // fully, 0 covers half, 0.2 covers 0.3, and 0.5 or more leaves the pixel alone.
                float coverage = std::clamp(0.5f - distance(cx, cy), 0.0f, 1.0f);
                if (coverage > 0) blend(x, y, colour_at(cx, cy), coverage * alpha);
            }
        }
    }

    // Ends the drawing: fills the border, then undoes the premultiplication. The alpha argument
    // scales only the alpha byte, so the colours keep their strength.
    raster finish(float alpha) {
        // The border repeats the nearest visible pixel, so the edge the game samples is clean.
        for (int y = 0; y < height_; ++y) {
            int sy = std::clamp(y, picture_border, height_ - 1 - picture_border);
            for (int x = 0; x < width_; ++x) {
                int sx = std::clamp(x, picture_border, width_ - 1 - picture_border);
                // Copying in place works because a source is always a visible pixel, and visible
                // pixels are never written here.
                if (sx != x || sy != y) at(x, y) = at(sx, sy);
            }
        }
        raster out{width_, height_, std::vector<std::uint32_t>(pixels_.size())};
        auto to_byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            auto& p = pixels_[i];
            float a = p[3];
            // Dividing by alpha recovers the straight colour, and a pixel with no alpha becomes 0
            // instead of dividing by zero. Half-covered red, stored as (0.5, 0, 0, 0.5), comes out
            // as 0x80FF0000 when the picture's alpha is 1.
            float inv = a > 0 ? 1 / a : 0;
            out.argb[i] =
                to_byte(a * alpha) << 24 | to_byte(p[0] * inv) << 16 | to_byte(p[1] * inv) << 8 | to_byte(p[2] * inv);
        }
        return out;
    }

private:
    std::array<float, 4>& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    // Must stay declared before pixels_: members are initialised in declaration order, and the
    // size of pixels_ is computed from these two.
    int width_, height_;
    std::vector<std::array<float, 4>> pixels_;
};

// Signed distance to a box with rounded corners, negative inside. qx and qy measure how far the
// point lies beyond the box shrunk by radius; taking radius off at the end rounds the corners. For
// a 10 by 10 box at the origin with radius 0, the point (13, 14) gives q = (3, 4) and distance 5,
// and the centre gives -5.
float box_distance(float px, float py, const box& b, float radius) {
    float qx = std::abs(px - (b.x + b.w / 2)) - b.w / 2 + radius;
    float qy = std::abs(py - (b.y + b.h / 2)) - b.h / 2 + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A close approximation of the distance to an ellipse; exact enough for a one-pixel edge.
float ellipse_distance(float px, float py, const box& b) {
    float rx = b.w / 2, ry = b.h / 2;
    float dx = px - (b.x + rx), dy = py - (b.y + ry);
    float k0 = std::hypot(dx / rx, dy / ry);
    float k1 = std::hypot(dx / (rx * rx), dy / (ry * ry));
    // Both terms vanish only at the centre, where the quotient would be 0/0; the depth there is
    // the shorter radius.
    if (k1 == 0) return -std::min(rx, ry);
    // For a circle of radius 5 and a point 10 from its centre, k0 = 2 and k1 = 0.4, which gives 5,
    // the exact distance.
    return k0 * (k0 - 1) / k1;
}

// Signed distance to a closed polygon, negative inside. It needs at least one vertex, and no two
// neighbouring vertices may coincide, because each edge's squared length is a divisor.
float polygon_distance(float px, float py, const std::vector<point>& v) {
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float sign = 1;
    // j trails i by one and starts at the last vertex, so the closing edge is handled like the
    // others.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        // Projects the point onto the edge and clamps to its ends, so the nearest spot is never
        // off the segment. Distances stay squared until the return, which saves a root per edge.
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        // Flips for each edge that a horizontal ray from the point crosses: an odd number of
        // crossings leaves the sign negative, meaning inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// An arrow along its direction u (0 tail .. 1 tip) and across it v (-0.5 .. 0.5), mapped into b.
std::vector<point> arrow_polygon(shape form, const box& b) {
    static const point unit[] = {{0.08f, -0.15f}, {0.50f, -0.15f}, {0.50f, -0.42f}, {0.94f, 0.0f},
                                 {0.50f, 0.42f},  {0.50f, 0.15f},  {0.08f, 0.15f}};
    std::vector<point> out;
    // One outline serves four directions by swapping or mirroring the axes. The tip at u = 0.94
    // lands at 94% of the width for a right arrow and at 6% for a left one.
    for (auto [u, v] : unit) {
        switch (form) {
            case shape::arrow_right: out.push_back({b.x + u * b.w, b.y + (0.5f + v) * b.h}); break;
            case shape::arrow_left: out.push_back({b.x + (1 - u) * b.w, b.y + (0.5f + v) * b.h}); break;
            case shape::arrow_down: out.push_back({b.x + (0.5f + v) * b.w, b.y + u * b.h}); break;
            // Reached by arrow_up, and by any other form a caller passes without asking is_arrow
            // first.
            default: out.push_back({b.x + (0.5f + v) * b.w, b.y + (1 - u) * b.h}); break;
        }
    }
    return out;
}

bool is_arrow(shape form) {
    return form == shape::arrow_left || form == shape::arrow_right || form == shape::arrow_up ||
           form == shape::arrow_down;
}

// UTF-8 characters of a text, each with its code point.
struct utf8_char {
    std::string bytes;
    char32_t code;
};

// Splits by lead byte without validating: a byte that starts no known sequence becomes a character
// of its own, and a sequence cut off by the end of the text keeps the bytes that are there.
std::vector<utf8_char> utf8_chars(std::string_view text) {
    std::vector<utf8_char> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 1;
        n = std::min(n, text.size() - i);
        // The mask keeps the payload bits of the lead byte, and each following byte adds six. E4
        // B8 AD gives 4, then 0x138, then 0x4E2D.
        char32_t code = n == 1 ? char32_t{lead} : char32_t{lead} & (0x7fu >> n);
        for (std::size_t k = 1; k < n; ++k)
            code = code << 6 | (char32_t{static_cast<unsigned char>(text[i + k])} & 0x3fu);
        out.push_back({std::string(text.substr(i, n)), code});
        i += n;
    }
    return out;
}

// Chinese and Japanese break between any two characters; Latin words break at spaces only,
// and a word wider than the line breaks between its letters.
bool breaks_anywhere(char32_t code) { return code >= 0x2e80; }

// Measures at the font's current size and outline, so the caller sets both first. Empty text and a
// failed measurement both count as width 0.
int text_width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Sets broke_word when a Latin word had to be split: a smaller size that keeps it whole is better.
std::vector<std::string> wrap(TTF_Font* font, std::string_view text, int max_width, bool& broke_word) {
    std::vector<std::string> lines;
    broke_word = false;
    std::string paragraph;
    auto wrap_paragraph = [&](std::string_view para) {
        // Atoms are the pieces a line may not split, each remembering whether a space preceded it.
        struct atom {
            std::string text;
            bool space_before;
        };
        std::vector<atom> atoms;
        bool space = false;
        for (auto& ch : utf8_chars(para)) {
            if (ch.code == ' ') {
                // Only remembers the gap, so a run of spaces shrinks to one and spaces at the end
                // of a paragraph vanish.
                space = true;
            } else if (breaks_anywhere(ch.code) || atoms.empty() || space ||
                       breaks_anywhere(utf8_chars(atoms.back().text).back().code)) {
                atoms.push_back({ch.bytes, space});
                space = false;
            } else {
                atoms.back().text += ch.bytes;
            }
        }
        std::string line;
        for (auto& a : atoms) {
            // The space is added only between atoms that share a line, so no line starts with one.
            std::string joined = line.empty() ? a.text : line + (a.space_before ? " " : "") + a.text;
            if (text_width(font, joined) <= max_width) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            // The atom starts a new line. If it fits there, this loop just copies it; otherwise it
            // is cut wherever the next character would overflow. A single character wider than the
            // line is kept whole, which is why fits measures the widths again.
            for (auto& ch : utf8_chars(a.text)) {
                if (!line.empty() && text_width(font, line + ch.bytes) > max_width) {
                    broke_word = true;
                    lines.push_back(line);
                    line.clear();
                }
                line += ch.bytes;
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its height.
        lines.push_back(line);
    };
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Text wrapped at one font size, with the metrics needed to place it. The lines hold only for that
// size.
struct laid_out {
    int size = min_font_px;
    std::vector<std::string> lines;
    int line_height = 0;
    int line_skip = 0;
    bool broke_word = false;

    // The last line counts its full height and the others the skip: three lines of height 20 and
    // skip 24 make 68.
    int height() const { return lines.empty() ? 0 : line_height + (static_cast<int>(lines.size()) - 1) * line_skip; }
};

// Leaves the font set to size, which fits relies on when it measures the lines right afterwards.
laid_out lay_out(TTF_Font* font, std::string_view text, int size, int max_width) {
    TTF_SetFontSize(font, size);
    laid_out l;
    l.size = size;
    l.lines = wrap(font, text, max_width, l.broke_word);
    l.line_height = TTF_FontHeight(font);
    l.line_skip = std::max(TTF_FontLineSkip(font), l.line_height);
    return l;
}

// A split word counts as a failure even when everything is inside the box, which pushes the search
// towards a size that keeps words whole.
bool fits(TTF_Font* font, const laid_out& l, const box& b) {
    if (l.broke_word || static_cast<float>(l.height()) > b.h) return false;
    for (auto& line : l.lines)
        if (static_cast<float>(text_width(font, line)) > b.w) return false;
    return true;
}

// The largest size, up to max_size, at which the wrapped text fits the box. Taller text is
// readable text: a clue drawn small where there is room for it large is a clue missed.
laid_out fit(TTF_Font* font, std::string_view text, const box& b, int max_size) {
    int lo = min_font_px, hi = std::max(min_font_px, max_size);
    // The fallback if no larger size fits; it is not itself tested against the box.
    laid_out best = lay_out(font, text, lo, static_cast<int>(b.w));
    while (lo < hi) {
        // Rounds up so that lo = mid always makes progress: with lo = 6 and hi = 7, rounding down
        // would try 6 for ever. The halving takes for granted that a size above one that fails
        // fails too.
        int mid = (lo + hi + 1) / 2;
        laid_out l = lay_out(font, text, mid, static_cast<int>(b.w));
        if (fits(font, l, b)) {
            best = std::move(l);
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// Uses the surface only as a coverage mask: its alpha is kept and its colour replaced by the one
// given. The caller still owns rendered; only the converted copy is freed here.
void composite_surface(canvas& c, SDL_Surface* rendered, int x, int y, const rgb& colour, float alpha) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        auto* line =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col) {
            float a = static_cast<float>(line[col] >> 24) / 255.0f;
            if (a > 0) c.blend(x + col, y + row, colour, a * alpha);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

void draw_text(canvas& c, TTF_Font* font, std::string_view text, const box& b, int max_size, const rgb& colour,
               float alpha, bool halo) {
    if (text.empty() || b.w < 1 || b.h < 1) return;
    laid_out l = fit(font, text, b, max_size);
    // The search leaves the font at the last size it tried, which need not be the one it chose.
    TTF_SetFontSize(font, l.size);
    int outline = halo ? std::max(1, l.size / 12) : 0;
    // Light text gets a dark rim and dark text a white one, judged by the mean of the three
    // channels.
    rgb halo_colour = (colour.r + colour.g + colour.b) / 3 > 0.5f ? rgb{0.1f, 0.1f, 0.1f} : rgb{1, 1, 1};
    float top = b.y + (b.h - static_cast<float>(l.height())) / 2;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const std::string& line = l.lines[i];
        if (line.empty()) continue;
        int x = static_cast<int>(std::lround(b.x + (b.w - static_cast<float>(text_width(font, line))) / 2));
        // Counts empty lines through i, so skipping them below does not pull later lines up.
        int y = static_cast<int>(std::lround(top)) + static_cast<int>(i) * l.line_skip;
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            if (SDL_Surface* rim = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                // An outlined rendering is larger by the outline on every side, so it moves up and
                // left by that much to stay centred behind the glyphs.
                composite_surface(c, rim, x - outline, y - outline, halo_colour, alpha * 0.85f);
                SDL_FreeSurface(rim);
            }
            // Must be reset before the glyphs are drawn and before the next line is measured, or
            // both would include the rim.
            TTF_SetFontOutline(font, 0);
        }
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
            composite_surface(c, glyphs, x, y, colour, alpha);
            SDL_FreeSurface(glyphs);
        }
    }
}

// An SDL_RWops that appends to a byte vector, so a PNG never touches the disk before the
// caller has compared it with what is already there.
struct memory_sink {
    // Not owned: the vector has to outlive the stream that writes to it.
    engine::bytes* out;
    std::size_t position = 0;
};

Sint64 sink_size(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<memory_sink*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 sink_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<memory_sink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink->position)
                                          : static_cast<Sint64>(sink->out->size());
    // Refuses a position before the start, but allows one past the end; the next write fills the
    // gap with zeros.
    if (base + offset < 0) return -1;
    sink->position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

// The stream is write-only, so a read reports that nothing was read.
size_t sink_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sink_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<memory_sink*>(rw->hidden.unknown.data1);
    std::size_t n = size * count;
    // Grows only when the write runs past the end; after a seek back, existing bytes are
    // overwritten in place.
    if (sink->out->size() < sink->position + n) sink->out->resize(sink->position + n);
    std::copy_n(static_cast<const std::uint8_t*>(data), n,
                sink->out->begin() + static_cast<std::ptrdiff_t>(sink->position));
    sink->position += n;
    // SDL expects the number of objects written, not of bytes.
    return count;
}

// Frees only the stream structure; the sink and its bytes belong to the caller.
int sink_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// Paints background or shape first, then label and clue text on top, each step narrowing the box
// left for text. Sizes follow the shorter side, so a look keeps its proportions when scaled.
raster painter::draw(const look& l, int width, int height) const {
    if (width < 1 || height < 1) throw std::invalid_argument("a picture needs a positive size");
    canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float small = std::min(w, h);
    const box full{0, 0, w, h};
    const rgb edge = mix(l.color, {0, 0, 0}, 0.45f);
    const float outline = std::clamp(small / 28, 1.0f, 6.0f);
    auto solid = [](rgb colour) { return [colour](float, float) { return colour; }; };
    box text_box = full;
    float pad = std::max(2.0f, std::round(small * 0.08f));

    if (l.soft_background) {
        rgb top = mix(l.color, {1, 1, 1}, 0.25f), bottom = mix(l.color, {0, 0, 0}, 0.08f);
        c.fill([&](float x, float y) { return box_distance(x, y, full, 0); },
               [&](float, float y) { return mix(top, bottom, y / h); });
    } else if (l.form == shape::rect || l.form == shape::round) {
        float inset = l.form == shape::round ? std::max(1.0f, small * 0.03f) : 0;
        box b{inset, inset, w - 2 * inset, h - 2 * inset};
        float radius = l.form == shape::round ? small * 0.18f : 0;
        c.fill([&](float x, float y) { return box_distance(x, y, b, radius); }, solid(edge));
        // Adding to the distance shrinks the shape, so a rim of the edge colour as wide as the
        // outline stays visible.
        c.fill([&](float x, float y) { return box_distance(x, y, b, radius) + outline; }, solid(l.color));
        // For a round shape 100 pixels across, this makes 8 + 3 + 5.4 = 16.4, enough to keep text
        // off the curved corners.
        pad += inset + radius * 0.3f;
        if (l.accent) {
            // The band stays inside the outline and above the text box.
            float band = std::max(2.0f, std::round(h * 0.1f));
            box top{b.x, b.y, b.w, band + outline};
            c.fill(
                [&](float x, float y) {
                    // The larger of two distances is the overlap of the two shapes, so the band
                    // follows the rounded corners of the inner shape.
                    return std::max(box_distance(x, y, b, radius) + outline, box_distance(x, y, top, 0));
                },
                solid(*l.accent));
            // The padding applies to all four sides: a 100 by 300 rect has a band of 30 and an
            // outline of about 3.6, so its padding grows from 8 to about 34.6.
            pad = std::max(pad, band + outline + 1);
        }
    } else if (l.form == shape::ellipse) {
        box b{1, 1, w - 2, h - 2};
        c.fill([&](float x, float y) { return ellipse_distance(x, y, b); }, solid(edge));
        c.fill([&](float x, float y) { return ellipse_distance(x, y, b) + outline; }, solid(l.color));
        // The largest box inside an ellipse spans 1/sqrt(2) of each axis.
        text_box = {w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f};
    } else if (l.form == shape::frame) {
        float thickness = std::clamp(small / 12, 3.0f, 24.0f);
        auto ring = [&](float x, float y, float grow) {
            float d = box_distance(x, y, full, 0);
            // Positive both outside the picture and in the hole, negative within the ring. A
            // larger grow trims the ring from both sides.
            return std::max(d + grow, -(d + thickness - grow));
        };
        c.fill([&](float x, float y) { return ring(x, y, 0); }, solid(edge));
        // Capped at a third of the thickness, so at least a third is left for the main colour.
        c.fill([&](float x, float y) { return ring(x, y, std::min(outline, thickness / 3)); }, solid(l.color));
        pad += thickness;
    } else if (is_arrow(l.form)) {
        auto polygon = arrow_polygon(l.form, full);
        c.fill([&](float x, float y) { return polygon_distance(x, y, polygon); }, solid(edge));
        c.fill([&](float x, float y) { return polygon_distance(x, y, polygon) + outline; }, solid(l.color));
        text_box = {w * 0.2f, h * 0.3f, w * 0.6f, h * 0.4f};
    }
    if (l.form != shape::ellipse && !is_arrow(l.form))
        text_box = {pad, pad, std::max(1.0f, w - 2 * pad), std::max(1.0f, h - 2 * pad)};

    const bool both = !l.label.text.empty() && !l.text.text.empty();
    box label_box = text_box, clue_box = text_box;
    if (both) {
        // With both texts the label takes the top 28% and the clue the rest; a text on its own has
        // the whole box.
        label_box.h = text_box.h * 0.28f;
        clue_box.y = text_box.y + label_box.h;
        clue_box.h = text_box.h - label_box.h;
    }
    // A scene's faint name may be large, but not so large that it shouts over the view; other
    // captions stay caption-sized, since the game often writes its own text over a panel.
    int label_max = static_cast<int>(l.soft_background ? std::min(label_box.h * 0.25f, label_box.w * 0.3f)
                                                       : std::min(label_box.h, 48.0f));
    draw_text(c, fonts_.face(l.label.lang), l.label.text, label_box, label_max, l.text_color, l.label_alpha, l.halo);
    draw_text(c, fonts_.face(l.text.lang), l.text.text, clue_box, static_cast<int>(clue_box.h), l.text_color, 1,
              l.halo);
    // The look's alpha is applied once to the finished picture, so the edge colour under the main
    // colour does not show through.
    return c.finish(l.alpha);
}

// Expects argb to hold width times height pixels. Throws if SDL cannot make the surface or the
// stream, or if encoding fails.
engine::bytes encode_png(const raster& r) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    for (int y = 0; y < r.height; ++y)
        std::copy_n(r.argb.begin() + static_cast<std::ptrdiff_t>(y) * r.width, r.width,
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch));
    engine::bytes out;
    // Lives on this stack frame, so the stream must be closed before the function returns.
    memory_sink sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        throw std::runtime_error("cannot make a memory stream");
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sink_size;
    rw->seek = sink_seek;
    rw->read = sink_read;
    rw->write = sink_write;
    rw->close = sink_close;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 tells SDL_image to close the stream, which ends in sink_close, so rw is not
    // touched afterwards.
    int failed = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (failed != 0) throw std::runtime_error(std::string("cannot encode a PNG: ") + IMG_GetError());
    return out;
}

}  // namespace game::assetgen
