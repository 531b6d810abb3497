/*
 * Finds SVG drawings, splices the shared pieces into them and renders them to pixels with librsvg
 * and cairo. find_drawings ties each file to a picture name, and shared_pieces collects the text
 * that render_drawing inserts. rendering_key digests the same drawing, shared text and size that
 * render_drawing takes. Splicing works on the text through root_start_tag_end, while librsvg
 * judges whether the result is well formed. Faults in a drawing or a shared file leave as
 * drawing_error.
 */
#include "drawings.hpp"
#include "file_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace game::assetgen {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view shared_folder = "shared";

std::string read_text(const fs::path& file) {
    auto text = file_text(file);
    if (!text) throw drawing_error(file.string() + ": cannot be read");
    return *text;
}

// One past the '>' of the root start tag: the first "<svg" followed by a space or '>'.
std::size_t root_start_tag_end(std::string_view svg) {
    // The character after "<svg" must end the name, so a longer element name that starts the same
    // way is passed over. For <svg width="4"> the '>' is at index 14 and the result is 15.
    for (std::size_t at = svg.find("<svg"); at != std::string_view::npos; at = svg.find("<svg", at + 1)) {
        std::size_t after = at + 4;
        if (after < svg.size() && (std::isspace(static_cast<unsigned char>(svg[after])) || svg[after] == '>')) {
            std::size_t close = svg.find('>', after);
            if (close == std::string_view::npos) break;
            return close + 1;
        }
    }
    throw drawing_error("no root <svg> element");
}

struct handle_deleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct surface_deleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_deleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the error and frees it, so the caller must not touch it afterwards. The text
// is copied out first, and a null error gives a stock message.
std::string take_message(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    // librsvg ends some messages with a newline; the file and reason stay on one line.
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return message;
}

using handle_ptr = std::unique_ptr<RsvgHandle, handle_deleter>;

// Returns null on failure and writes fault only then; after a success fault keeps whatever it
// held.
handle_ptr parse(std::string_view svg, std::string& fault) {
    GError* error = nullptr;
    handle_ptr handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) fault = take_message(error);
    return handle;
}

// tag_end is one past the '>', so the slash of "/>" sits two before it. The shortest tag that is
// accepted, "<svg>", ends at 5, which keeps the index in range.
bool self_closing(std::string_view svg, std::size_t tag_end) { return svg[tag_end - 2] == '/'; }

// A file that does not exist counts as having no pieces. One that exists is parsed on its own
// first, with the handle thrown away, so that a fault is blamed on the shared file and not on the
// drawing it would be put into.
std::string shared_contents(const fs::path& file) {
    if (!fs::exists(file)) return "";
    std::string text = read_text(file);
    std::string fault;
    if (!parse(text, fault)) throw drawing_error(file.string() + ": not a well-formed SVG: " + fault);
    try {
        return std::string(root_contents(text));
    } catch (const drawing_error& e) {
        throw drawing_error(file.string() + ": " + e.what());
    }
}

// Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. alpha must not be 0, and the cap at 255 covers a channel larger than its alpha.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

std::string stage_folder_of(std::string_view picture) {
    if (picture.size() < 3 || picture.substr(0, 2) != "g0" || !std::isdigit(static_cast<unsigned char>(picture[2])))
        return "";
    return "stage" + std::string(1, picture[2]);
}

std::map<std::string, fs::path, std::less<>> find_drawings(const fs::path& art, const catalogue& names) {
    std::map<std::string, fs::path, std::less<>> drawings;
    if (!fs::is_directory(art)) return drawings;
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || file.extension() != ".svg") continue;
        // A file lying directly in art gets "." here, which matches no expected folder.
        std::string folder = fs::relative(file.parent_path(), art).generic_string();
        if (folder == shared_folder) continue;
        std::string name = file.stem().string();
        if (!names.pictures.contains(name))
            throw drawing_error(file.string() + ": no stage names a picture \"" + name + "\"");
        std::string expected = stage_folder_of(name);
        // For a name without a stage digit the expected folder is empty, which no real folder
        // equals, so such a drawing is refused wherever it lies.
        if (folder != expected)
            throw drawing_error(file.string() + ": \"" + name + "\" belongs in " +
                                (expected.empty() ? "no stage folder" : "assets/art/" + expected) + ", not in " +
                                (folder == "." ? "assets/art itself" : "assets/art/" + folder));
        // The name fixes the folder and the extension is fixed too, so two files cannot compete
        // for one name.
        drawings.emplace(std::move(name), file);
    }
    return drawings;
}

std::string_view root_contents(std::string_view svg) {
    std::size_t tag_end = root_start_tag_end(svg);
    if (self_closing(svg, tag_end)) return {};
    // Searching from the end finds the root's closing tag even when nested <svg> elements close
    // earlier. An end before tag_end would make the length below wrap around.
    std::size_t end = svg.rfind("</svg>");
    if (end == std::string_view::npos || end < tag_end) throw drawing_error("the root <svg> element is not closed");
    return svg.substr(tag_end, end - tag_end);
}

std::string with_shared(std::string_view svg, std::string_view shared) {
    std::size_t tag_end = root_start_tag_end(svg);
    std::string out;
    out.reserve(svg.size() + shared.size());
    if (self_closing(svg, tag_end))  // <svg .../> holds nothing yet: open it to hold the shared pieces
        out.append(svg.substr(0, tag_end - 2)).append(">").append(shared).append("</svg>");
    else out.append(svg.substr(0, tag_end)).append(shared);
    // What followed the start tag is copied unchanged. With X as the shared text, <svg a="1"/>
    // becomes <svg a="1">X</svg>, and then comes whatever stood after the tag.
    out.append(svg.substr(tag_end));
    return out;
}

std::string shared_pieces(const fs::path& art, std::string_view stage_folder) {
    // The common pieces come before the stage's own, and that order is part of the text that gets
    // digested and rendered.
    return shared_contents(art / shared_folder / "common.svg") +
           shared_contents(art / shared_folder / (std::string(stage_folder) + ".svg"));
}

std::string rendering_key(std::string_view drawing, std::string_view shared, int width, int height) {
    // FNV-1a, 64 bits: no secret to keep, only a change to notice.
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::string_view text) {
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    };
    mix(drawing);
    // The separator marks where the drawing ends; without it, "ab" with "c" and "a" with "bc"
    // would feed the same bytes and share a digest.
    mix("\n-- shared --\n");
    mix(shared);
    mix(std::to_string(width) + "x" + std::to_string(height) + " librsvg " LIBRSVG_VERSION);
    // Sixteen zero-padded hex digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

raster render_drawing(std::string_view drawing, std::string_view shared, int width, int height,
                      const std::string& file) {
    std::string fault;
    // Parsed alone first, because the shared text may push later lines down, and a fault found
    // after splicing could name a line the file does not have.
    if (!parse(drawing, fault)) throw drawing_error(file + ": not a well-formed SVG: " + fault);
    std::string source;
    try {
        source = with_shared(drawing, shared);
    } catch (const drawing_error& e) {
        throw drawing_error(file + ": " + e.what());
    }
    handle_ptr handle = parse(source, fault);
    if (!handle) throw drawing_error(file + ": not well-formed with the shared pieces inside: " + fault);

    double drawn_w = 0, drawn_h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &drawn_w, &drawn_h))
        throw drawing_error(file + ": the root <svg> needs a width and height in pixels (the picture is " +
                            std::to_string(width) + "x" + std::to_string(height) + ")");
    // Compared exactly, without rounding: a drawing 180.5 wide is refused for a picture 180 wide.
    // The border is not part of this size.
    if (drawn_w != width || drawn_h != height) {
        char drawn[64];
        std::snprintf(drawn, sizeof drawn, "%gx%g", drawn_w, drawn_h);
        throw drawing_error(file + ": it is " + drawn + ", but the stages show the picture at " +
                            std::to_string(width) + "x" + std::to_string(height));
    }

    std::unique_ptr<cairo_surface_t, surface_deleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, context_deleter> cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        throw drawing_error(file + ": cannot be rendered: " + take_message(error));
    // Makes cairo finish pending drawing before the pixels are read straight from memory.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied alpha; the raster keeps it straight.
    const auto* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may exceed four times the width, so rows are found by byte offset
    // and only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface.get());
    raster r{width + 2 * picture_border, height + 2 * picture_border, {}};
    r.argb.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (int y = 0; y < r.height; ++y) {
        // Clamping is what fills the border. With a border of 1 and a height of 4, rows 0 to 5
        // read source rows 0, 0, 1, 2, 3, 3; columns work the same way.
        int sy = std::clamp(y - picture_border, 0, height - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(sy) * stride);
        for (int x = 0; x < r.width; ++x) {
            std::uint32_t p = row[std::clamp(x - picture_border, 0, width - 1)];
            std::uint32_t a = p >> 24;
            std::uint32_t straight = 0;
            // A fully transparent pixel stays 0, which also keeps unpremultiply from dividing by
            // zero.
            if (a != 0)
                straight = a << 24 | std::uint32_t{unpremultiply(p >> 16 & 0xff, a)} << 16 |
                           std::uint32_t{unpremultiply(p >> 8 & 0xff, a)} << 8 | unpremultiply(p & 0xff, a);
            r.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)] =
                straight;
        }
    }
    return r;
}

}  // namespace game::assetgen
