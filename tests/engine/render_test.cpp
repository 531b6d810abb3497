// Pixel tests of the frame painter through the headless renderer, picture decoding, and the
// fonts every game text needs: what is drawn where, in which order, colour and face.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.hpp"
#include "engine/scratch_folder.hpp"
#include "engine/world.hpp"
#include "engine_sdl/font_finder.hpp"
#include "engine_sdl/headless_renderer.hpp"

namespace {

struct rgb {
    int r = 0, g = 0, b = 0;
};

// Drops the alpha in the top byte and splits the rest: 0xffff0000 becomes {255, 0, 0}.
rgb unpack(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}

// Within a few steps per channel: blending and filtering round differently on each renderer.
::testing::AssertionResult near(rgb got, rgb want, int tolerance = 3) {
    // Each channel has to agree by itself, so a large error in one cannot hide behind the others.
    // With the default tolerance a wanted 127 accepts 124 to 130.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

constexpr rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    yellow{255, 255, 0}, magenta{255, 0, 255};

// A world on headless parts, with the stages of tests/data/render.
class render_fixture : public ::testing::Test {
protected:
    // The world is built from the parts declared before it, so it has to stay last; it is then
    // also the first to be destroyed.
    engine::registry reg;
    engine::resources res;
    engine::headless_device dev;
    engine::simulated_audio audio;
    engine::store kv{std::filesystem::path(::testing::TempDir()) / "render_test_store.json"};
    engine::world w{reg, res, dev, audio, kv, {HOPEBOX_TEST_DATA "/render", HOPEBOX_TEST_DATA "/render"}};

    engine::object& find(const std::string& name) {
        // Throws instead of returning null, so a name missing from the stage fails the test with a
        // message rather than crashing at the first use.
        auto* o = w.find_any(name);
        if (!o) throw std::runtime_error("test stage lacks " + name);
        return *o;
    }

    // Frame coordinates: the origin is the top left corner and y grows downwards, the opposite of
    // world y.
    static rgb at(const engine::headless_renderer& r, int x, int y) { return unpack(r.pixel(x, y)); }
};

// --- boxes: place, size, order, activity, blending and the play area at several outputs

struct pixel_case {
    const char* what;
    // The play area is 540 units wide and centred, and the height alone sets the scale. At
    // 1920x960 one unit is one pixel, so the area runs from 960 - 270 = 690 to 1230, and the cases
    // probe just either side of both edges. At 360x960 the scale is the same but the sides are
    // cut: the box centre at x = -200 would land on 180 - 200 = -20, off the frame.
    engine::pixel_size output;
    int x, y;
    rgb want;
};

// World (x, y) lands on pixel (w/2 + x*ppu, h/2 - y*ppu), ppu = h/960.
const pixel_case scene_cases[] = {
    {"box centre", {540, 960}, 70, 180, red},
    {"box inside its top-left corner", {540, 960}, 22, 157, red},
    {"box inside its bottom-right corner", {540, 960}, 117, 202, red},
    {"left of box", {540, 960}, 17, 180, black},
    {"right of box", {540, 960}, 123, 180, black},
    {"above box", {540, 960}, 70, 152, black},
    {"below box", {540, 960}, 70, 208, black},
    {"later sibling drawn above", {540, 960}, 370, 180, blue},
    {"earlier sibling around it", {540, 960}, 330, 180, green},
    {"inactive parent hides its child", {540, 960}, 270, 480, black},
    {"child placed and sized by its parent's scale", {540, 960}, 310, 680, magenta},
    {"scaled child's corner", {540, 960}, 283, 653, magenta},
    {"left of scaled child", {540, 960}, 276, 680, black},
    {"right of scaled child", {540, 960}, 344, 680, black},
    {"half-transparent red over white", {540, 960}, 120, 780, {255, 127, 127}},
    {"alpha above 1 draws opaque", {540, 960}, 470, 480, blue},
    {"kept objects drawn above the stage", {540, 960}, 470, 580, {0, 0, 128}},
    {"floor reaches the left edge", {540, 960}, 0, 930, yellow},
    {"floor reaches the right edge", {540, 960}, 539, 930, yellow},
    {"wide output: box keeps its size", {1920, 960}, 760, 180, red},
    {"wide output: black bar left", {1920, 960}, 688, 930, black},
    {"wide output: play area starts", {1920, 960}, 691, 930, yellow},
    {"wide output: play area ends", {1920, 960}, 1228, 930, yellow},
    {"wide output: black bar right", {1920, 960}, 1231, 930, black},
    {"wide output: nothing on the bar", {1920, 960}, 100, 180, black},
    {"tall output: 2 pixels per unit", {1080, 1920}, 140, 360, red},
    {"tall output: box corner", {1080, 1920}, 44, 314, red},
    {"tall output: left of box", {1080, 1920}, 36, 360, black},
    {"tall output: right of box", {1080, 1920}, 244, 360, black},
    {"narrow output: sides cut, box partly seen", {360, 960}, 10, 180, red},
    {"narrow output: right of box", {360, 960}, 34, 180, black},
    {"narrow output: floor to both edges", {360, 960}, 359, 930, yellow},
};

TEST_F(render_fixture, scene_pixels) {
    w.load_stage("render_scene");
    for (const auto& c : scene_cases) {
        // One world is drawn at every output size, each time by a renderer of its own, so the
        // scene must be laid out from the size of the output and not from an earlier frame.
        engine::headless_renderer r(c.output);
        r.draw(w);
        EXPECT_TRUE(near(at(r, c.x, c.y), c.want))
            << c.what << " at (" << c.x << ", " << c.y << ") of " << c.output.width << "x" << c.output.height;
    }
}

// --- pictures: orientation, source rectangle, tint, mirroring and the texture cache

// Two by two pixels: red, green on the top row; blue, white below.
std::shared_ptr<engine::image> quad_image() {
    auto img = std::make_shared<engine::image>();
    img->width = 2;
    img->height = 2;
    // Row by row from the top, each value as 0xAARRGGBB.
    img->pixels = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    // Lasts across calls, so every image made here has another id. The texture cache tells images
    // apart by id, and two sharing one would be taken for the same picture.
    static std::uint64_t id = 1u << 30;
    img->id = ++id;
    return img;
}

engine::picture whole(std::shared_ptr<const engine::image> img) {
    engine::picture p;
    // The sizes are read before the move below, which leaves img empty. The image must not be
    // null.
    p.w = img->width;
    p.h = img->height;
    p.source = std::move(img);
    return p;
}

struct mirror_case {
    const char* what;
    engine::vec3 scale;
    // Wanted colours by place on the screen, not by place in the image, so a mirrored case lists
    // them swapped.
    rgb top_left, top_right, bottom_left, bottom_right;
};

TEST_F(render_fixture, picture_quadrants_follow_rows_and_mirroring) {
    const mirror_case cases[] = {
        {"upright", {1, 1, 1}, red, green, blue, white},
        {"mirrored left-right", {-1, 1, 1}, green, red, white, blue},
        {"mirrored top-bottom", {1, -1, 1}, blue, white, red, green},
    };
    w.load_stage("render_scene");
    // The box covers pixels 370 to 470 across and 730 to 830 down, so each image pixel fills a
    // square of 50. The probes lie 8 pixels in from the corners, well outside the stretch between
    // pixel centres where the filter mixes.
    auto& box = find("picture_box");  // centre pixel (420, 780), 100 pixels wide
    box.set_picture(whole(quad_image()));
    engine::headless_renderer r({540, 960});
    for (const auto& c : cases) {
        // A negative scale flips the box about its centre without moving its outline, so the same
        // four probes serve every case.
        box.set_local_scale(c.scale);
        r.draw(w);
        // Near the corners, where the linear filter has nothing to mix in.
        EXPECT_TRUE(near(at(r, 378, 738), c.top_left)) << c.what;
        EXPECT_TRUE(near(at(r, 462, 738), c.top_right)) << c.what;
        EXPECT_TRUE(near(at(r, 378, 822), c.bottom_left)) << c.what;
        EXPECT_TRUE(near(at(r, 462, 822), c.bottom_right)) << c.what;
    }
}

struct tint_case {
    const char* what;
    // The image pixel to show, counted from the top left: (1, 0) is green and (1, 1) is white.
    int src_x, src_y;
    engine::color tint;
    rgb want;
};

TEST_F(render_fixture, picture_source_rectangle_and_tint) {
    const tint_case cases[] = {
        {"one pixel of the image fills the box", 1, 0, {1, 1, 1, 1}, green},
        {"tint multiplies the colour", 1, 1, {1, 0.5f, 0, 1}, {255, 128, 0}},
        {"tint alpha blends over black", 1, 1, {1, 1, 1, 0.5f}, {128, 128, 128}},
        {"tint alpha 0 draws nothing", 1, 1, {1, 1, 1, 0}, black},
    };
    w.load_stage("render_scene");
    auto& box = find("picture_box");
    // One image serves all cases; only the source rectangle and the tint change, so neither may
    // stay behind from the frame before.
    auto img = quad_image();
    engine::headless_renderer r({540, 960});
    for (const auto& c : cases) {
        engine::picture p;
        p.source = img;
        p.x = c.src_x;
        p.y = c.src_y;
        // A source of a single pixel is stretched over the whole box. Its neighbours have other
        // colours, so sampling past the rectangle would show up at one of the two opposite corners
        // probed below.
        p.w = p.h = 1;
        box.set_picture(p);
        box.set_tint(c.tint);
        r.draw(w);
        EXPECT_TRUE(near(at(r, 380, 740), c.want)) << c.what;
        EXPECT_TRUE(near(at(r, 460, 820), c.want)) << c.what;
    }
}

TEST_F(render_fixture, picture_textures_go_with_their_images) {
    w.load_stage("render_scene");
    auto& box = find("picture_box");
    engine::headless_renderer r({540, 960});
    box.set_picture(whole(quad_image()));  // the picture part holds the only reference
    r.draw(w);
    EXPECT_EQ(r.painter().cached_image_count(), 1u);
    // Replacing the picture drops the last reference to the first image. The next draw has to add
    // the new texture and free the old one, which leaves the count at 1 rather than 2.
    box.set_picture(whole(quad_image()));
    r.draw(w);
    EXPECT_EQ(r.painter().cached_image_count(), 1u) << "the first image is gone, so must be its texture";
    box.image()->pic.reset();
    r.draw(w);
    EXPECT_EQ(r.painter().cached_image_count(), 0u);
    EXPECT_TRUE(near(at(r, 420, 780), white)) << "without a picture the box is its tint";
}

// --- decoding and screenshots

engine::bytes read_file(const std::filesystem::path& p) {
    // Stream buffer iterators take every byte as it is, whitespace included. A file that cannot be
    // opened gives no bytes, which decode_image answers with null.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(decode_image, reads_png_rows_from_the_top_with_alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // Two rows of three. The half-transparent and nearly transparent values check that colour
    // comes back unscaled by alpha: 0x40102030 would change if its channels were multiplied by
    // 0x40.
    const std::uint32_t want[] = {0xffff0000, 0x8000ff00, 0x00000000, 0xff0000ff, 0xffffffff, 0x40102030};
    // Rows are copied one at a time because a surface may pad them: the next row starts pitch
    // bytes on, which need not be 3 * 4.
    for (int y = 0; y < 2; ++y)
        std::copy_n(want + y * 3, 3,
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch));
    engine::scratch_folder dir("hopebox-render");
    const auto file = dir.path() / "decode_test.png";
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    auto a = engine::decode_image(read_file(file));
    auto b = engine::decode_image(read_file(file));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->height, 2);
    EXPECT_EQ(a->pixels, std::vector<std::uint32_t>(std::begin(want), std::end(want)));
    EXPECT_NE(a->id, 0u);
    EXPECT_NE(a->id, b->id) << "each decode is its own image for the texture cache";
}

TEST(decode_image, refuses_what_is_no_picture) {
    EXPECT_EQ(engine::decode_image({}), nullptr);
    EXPECT_EQ(engine::decode_image({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), nullptr);
    // The PNG signature and the length of the first chunk, 13, with no chunk behind it: it starts
    // like a picture and must still be refused.
    engine::bytes truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    EXPECT_EQ(engine::decode_image(truncated), nullptr);
}

TEST_F(render_fixture, screenshot_holds_the_frame) {
    w.load_stage("render_scene");
    engine::headless_renderer r({540, 960});
    r.draw(w);
    engine::scratch_folder dir("hopebox-render");
    const auto file = dir.path() / "render_screenshot.png";
    r.save_png(file);
    auto shot = engine::decode_image(read_file(file));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    // Pixels lie row by row, so (x, y) is at y * 540 + x. Both places, (70, 180) and (270, 480),
    // are also among the scene cases, which ties the saved file to the frame as drawn.
    EXPECT_TRUE(near(unpack(shot->pixels[180 * 540 + 70]), red));
    EXPECT_TRUE(near(unpack(shot->pixels[480 * 540 + 270]), black));
    EXPECT_THROW(r.save_png("/nonexistent-folder/shot.png"), std::runtime_error);
}

// --- texts

// The box around every lit pixel inside a rectangle of the frame.
struct lit_box {
    // Starts inside out, so the first lit pixel sets all four edges through min and max. A right
    // edge still at -1 means nothing was lit.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    // Both edges are lit pixels themselves, hence the + 1: from 70 to 89 is 20 wide. An empty box
    // gives a large negative size, so check empty() first.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    float centre_x() const { return (left + right) / 2.0f; }
    float centre_y() const { return (top + bottom) / 2.0f; }
};

lit_box lit_pixels(const engine::headless_renderer& r) {
    lit_box b;
    for (int y = 0; y < r.size().height; ++y)
        for (int x = 0; x < r.size().width; ++x) {
            rgb c = unpack(r.pixel(x, y));
            // Faint edges of glyphs are left out: (31, 32, 32) sums to 95 and is skipped, while
            // half-bright green (0, 128, 0) counts. The whole frame is scanned, so anything bright
            // beside the text would widen the box.
            if (c.r + c.g + c.b < 96) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

class text_fixture : public render_fixture {
protected:
    void SetUp() override { w.load_stage("render_text"); }
    // Looks the object up anew on each call, so a change made through it reaches the world that is
    // drawn next. The label must have a text part.
    engine::text_part& label() { return *find("label").text(); }
    // The label's box: 400 x 300 units at the centre, so pixels 70..470 (by 330..630) at 540x960.
    static constexpr int box_left = 70, box_right = 470;
};

struct align_case {
    const char* what;
    engine::text_align align;
    // The centre of the lit pixels, not of the label's box. A text 20 pixels wide and flush left
    // covers 70 to 89, so its centre falls close to box_left + 10.
    float want_centre_x;
};

TEST_F(text_fixture, alignment_within_the_box_and_vertical_centring) {
    const align_case cases[] = {
        {"left", engine::text_align::left, box_left + 10},
        {"center", engine::text_align::center, 270},
        {"right", engine::text_align::right, box_right - 10},
    };
    engine::headless_renderer r({540, 960});
    for (const auto& c : cases) {
        // Changed between two draws of the same renderer, so the new alignment has to take effect
        // without a new text.
        label().align = c.align;
        r.draw(w);
        auto b = lit_pixels(r);
        ASSERT_FALSE(b.empty()) << c.what;
        EXPECT_NEAR(b.centre_x(), c.want_centre_x, 14) << c.what;
        EXPECT_NEAR(b.centre_y(), 480, 15) << c.what;
        EXPECT_GE(b.left, box_left) << c.what;
        EXPECT_LE(b.right, box_right) << c.what;
    }
}

struct layout_case {
    const char* what;
    std::string text;
    float size;
    // In pixels, which equal text units at 540x960.
    int min_height, max_height, max_width;
};

TEST_F(text_fixture, glyph_height_wrapping_and_line_breaks) {
    // At size 40 one line is only about 40 pixels high, so a minimum of 75 demands a second line.
    // Fifteen characters of 40 need 600 units and the box has 400, hence the wrap. In the last
    // case the maximum width of 45 rules out both glyphs standing side by side.
    const layout_case cases[] = {
        {"one glyph is about the text size high", "あ", 100, 70, 105, 105},
        {"half the size, half the height", "あ", 50, 35, 53, 53},
        {"a long line wraps inside the box", "あいうえおかきくけこさしすせそ", 40, 75, 130, 400},
        {"a line break starts a new line", "あ\nい", 40, 75, 130, 45},
    };
    engine::headless_renderer r({540, 960});
    for (const auto& c : cases) {
        label().text = c.text;
        label().size = c.size;
        r.draw(w);
        auto b = lit_pixels(r);
        ASSERT_FALSE(b.empty()) << c.what;
        EXPECT_GE(b.height(), c.min_height) << c.what;
        EXPECT_LE(b.height(), c.max_height) << c.what;
        EXPECT_LE(b.width(), c.max_width) << c.what;
        EXPECT_GE(b.left, box_left) << c.what;
        EXPECT_LE(b.right, box_right) << c.what;
    }
}

TEST_F(text_fixture, glyphs_scale_with_the_output) {
    label().text = "あ";
    label().size = 100;
    engine::headless_renderer small({540, 960}), big({1080, 1920});
    small.draw(w);
    big.draw(w);
    const int h1 = lit_pixels(small).height(), h2 = lit_pixels(big).height();
    // The scale is 1 at a height of 960 and 2 at 1920; the margin of 4 allows for rounding of
    // glyph edges. Two dark frames would fail as well, since their equal negative heights are far
    // from a ratio of two.
    EXPECT_NEAR(h2, 2 * h1, 4);
}

TEST_F(text_fixture, colour_and_alpha_of_the_tint) {
    label().text = "■";  // a solid square: its inside is the text colour, unblended by edges
    label().size = 120;
    label().align = engine::text_align::center;
    // Half of 255 over black gives about 128 in green, which is still bright enough for lit_pixels
    // to find the square.
    label().tint = {0, 1, 0, 0.5f};
    engine::headless_renderer r({540, 960});
    r.draw(w);
    auto b = lit_pixels(r);
    ASSERT_FALSE(b.empty());
    // The middle of the lit box lies inside the solid square, away from its softened edges.
    EXPECT_TRUE(near(at(r, static_cast<int>(b.centre_x()), static_cast<int>(b.centre_y())), {0, 128, 0}, 4));
}

TEST_F(text_fixture, traditional_chinese_text_draws) {
    // Set before the first draw, so that the text is drawn in the face for this language.
    w.set_text_language("zh-tw");
    label().text = "繁體中文";
    label().size = 50;
    engine::headless_renderer r({540, 960});
    r.draw(w);
    auto b = lit_pixels(r);
    ASSERT_FALSE(b.empty());
    // Four full-width characters at size 50 span about 200 pixels; one or two of them alone could
    // not reach 150.
    EXPECT_GE(b.width(), 150);
}

TEST_F(text_fixture, unused_text_textures_are_freed) {
    engine::headless_renderer r({540, 960});
    r.draw(w);
    label().text = "second";
    // The first text is no longer shown, but its texture may stay for a number of paints. The loop
    // runs past that limit, after which only the texture of "second" may be left.
    for (std::uint64_t i = 0; i < engine::frame_painter::text_keep_paints + 2; ++i) r.draw(w);
    EXPECT_EQ(r.painter().cached_text_count(), 1u);
    // If alpha were part of what a texture is stored under, this draw would add a second one while
    // the first was still being kept, and the count would be 2.
    label().tint.a = 0.3f;  // fades reuse the texture
    r.draw(w);
    EXPECT_EQ(r.painter().cached_text_count(), 1u);
}

// --- fonts: the face the finder picks holds every glyph a language's texts use

std::vector<std::uint32_t> code_points(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence. The text must be whole, valid UTF-8, as
        // the following bytes are taken without a check.
        const int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for two, three
        // or four bytes. For あ, e3 81 82, it leaves 3; adding six bits from each following byte
        // gives 0x3042.
        std::uint32_t cp = len == 1 ? c : c & (0x3f >> (len - 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

struct face_case {
    std::string language;
    // The family wanted from the finder and from the font once opened; English shares the Japanese
    // face.
    std::string family;
    std::string sample;
};

TEST(font_finder, faces_hold_the_glyphs_of_their_language) {
    const face_case cases[] = {
        {"ja", "Noto Sans CJK JP", "あいうえおアイウエオ日本語の謎を解く鍵「」、。…！？ー"},
        {"zh-tw", "Noto Sans CJK TC", "繁體中文說明書關門鑰匙請點擊「」，。！？"},
        {"en", "Noto Sans CJK JP", "The quick brown fox jumps over 0123456789 lazy dogs!?'\"-"},
    };
    // SDL_ttf has to be initialised before a font can be opened, and each font is closed before
    // TTF_Quit at the end.
    ASSERT_EQ(TTF_Init(), 0);
    for (const auto& c : cases) {
        const engine::font_face face = engine::find_font_face(c.language);
        EXPECT_EQ(face.family, c.family) << c.language;
        TTF_Font* font = engine::open_font_face(face, 32);
        ASSERT_NE(font, nullptr) << c.language << ": " << TTF_GetError();
        // Asks the opened font for its own name. A font collection holds several faces in one
        // file, so the right file with the wrong face index would open without an error and only
        // differ here.
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), c.family) << c.language << ": wrong face of " << face.file;
        // Goes through the sample by code point, since the glyph lookup takes whole characters and
        // not UTF-8 bytes.
        for (std::uint32_t cp : code_points(c.sample))
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.language << ": no glyph U+" << std::hex << cp;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
