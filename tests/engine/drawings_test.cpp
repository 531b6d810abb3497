// Tests of drawn pictures: rendering at the picture's size with the border the loader drops,
// the shared pieces put inside, faults named with their file, and the report of what is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "engine/image.hpp"

#include "catalogue.hpp"
#include "drawings.hpp"
#include "drawn_report.hpp"
#include "painter.hpp"

namespace game::assetgen {
namespace {

namespace fs = std::filesystem;

// Takes coordinates in the decoded image, border included: with a border of two pixels, picture
// point (0, 0) is at (2, 2).
std::uint32_t pixel(const engine::image& img, int x, int y) {
    return img.pixels[static_cast<std::size_t>(y) * img.width + x];
}

// Size and viewBox agree, so one drawing unit is one pixel. The XML declaration and the line break
// inside the root tag are there for the code that must find where that tag ends.
std::string svg(int w, int h, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n     width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\">" + body + "</svg>\n";
}

TEST(drawing_render, fills_the_picture_and_copies_its_edge_into_the_border) {
    // Left half opaque red, right half half-clear blue: the border copies each edge pixel,
    // and colours come out straight, not darkened by cairo's premultiplied alpha.
    auto source = svg(20, 10,
                      "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                      "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#0000ff\" fill-opacity=\"0.5\"/>");
    auto img = engine::decode_image(encode_png(render_drawing(source, "", 20, 10, "t.svg")));
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 20 + 2 * picture_border);
    ASSERT_EQ(img->height, 10 + 2 * picture_border);
    // With a border of two the image is 14 rows high: 0 and 1 are the top border, 7 is inside and
    // 13 is the last row of the bottom border.
    for (int y : {0, 1, 7, 13}) {
        EXPECT_EQ(pixel(*img, 0, y), 0xffff0000u) << y;
        EXPECT_EQ(pixel(*img, 5, y), 0xffff0000u) << y;
        std::uint32_t right = pixel(*img, img->width - 1, y);
        // Half of 255 is 127.5, so rounding either way is accepted.
        EXPECT_NEAR(static_cast<int>(right >> 24), 128, 1) << y;
        // The blue must still be full. Premultiplied by the alpha of one half, it would come out
        // near 0x000080.
        EXPECT_EQ(right & 0xffffffu, 0x0000ffu) << y;
    }
}

TEST(drawing_render, faults_name_the_file_and_the_reason) {
    // Shared pieces of several lines come before the drawing's content, yet a parse fault names
    // the line of the drawing's own file.
    const std::string shared = "\n<defs>\n<g id=\"a\"/>\n<g id=\"b\"/>\n</defs>\n";
    struct case_t {
        const char* what;
        std::string source;
        const char* reason;
    } cases[] = {
        {"unclosed element", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">\n<g>\n</svg>",
         "on line 3 column"},
        {"not XML at all", "hello", "not a well-formed SVG"},
        {"wider than the picture", svg(21, 10, ""), "21x10, but the stages show the picture at 20x10"},
        {"taller than the picture", svg(20, 12, ""), "20x12, but the stages show the picture at 20x10"},
        {"no size at all", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\"/>", "width and height"},
    };
    for (auto& c : cases) {
        try {
            render_drawing(c.source, shared, 20, 10, "assets/art/stage1/g0101x.svg");
            ADD_FAILURE() << c.what << ": rendered";
        } catch (const drawing_error& e) {
            std::string message = e.what();
            // Finding the prefix at position 0 means that the message starts with the file's path.
            EXPECT_EQ(message.rfind("assets/art/stage1/g0101x.svg: ", 0), 0u) << c.what << ": " << message;
            // The size rows expect both sizes in the message, the drawing's own first and then the
            // one the stages use.
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }
}

class drawing_tree : public ::testing::Test {
protected:
    void SetUp() override {
        art_ = fs::temp_directory_path() / ("hopebox_drawings_" + std::to_string(::getpid()));
        fs::remove_all(art_);
        fs::create_directories(art_ / "shared");
        fs::create_directories(art_ / "stage1");
        // The digits after the g give the stage: the first picture belongs in stage1, the second
        // in stage2. Both are 20 by 10, the size the drawings in these tests use.
        names_.pictures["g0101sc_bed"] = {20, 10};
        names_.pictures["g0201sc_desk"] = {20, 10};
    }
    void TearDown() override { fs::remove_all(art_); }
    // Creates missing folders and replaces an existing file. The stream closes before the function
    // returns, so the text can be read right away.
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories((art_ / file).parent_path());
        std::ofstream(art_ / file) << text;
    }
    fs::path art_;
    catalogue names_;
};

TEST_F(drawing_tree, shared_pieces_are_put_inside_before_rendering) {
    // Three files depend on each other in a chain: the drawing uses a rectangle from the stage's
    // pieces, which is filled with a gradient from the common ones. The green pixel below appears
    // only if every link resolves.
    write("shared/common.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<defs><linearGradient id=\"c\">"
          "<stop offset=\"0\" stop-color=\"#00ff00\"/></linearGradient></defs></svg>");
    write("shared/stage1.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>"
          "<rect id=\"s1-half\" width=\"10\" height=\"10\" fill=\"url(#c)\"/></defs></svg>");
    write("stage1/g0101sc_bed.svg", svg(20, 10, "<use href=\"#s1-half\"/>"));
    auto drawings = find_drawings(art_, names_);
    ASSERT_EQ(drawings.size(), 1u);
    std::string shared = shared_pieces(art_, "stage1");
    // Common pieces come before the stage's own.
    EXPECT_LT(shared.find("linearGradient"), shared.find("s1-half"));
    std::ifstream in(drawings.at("g0101sc_bed"));
    std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Right after the root start tag, before the drawing's own content.
    std::string source = with_shared(drawing, shared);
    EXPECT_LT(source.find("viewBox"), source.find("linearGradient"));
    // The text with width after the quote matches the definition and not the reference to it, so
    // this compares the place of the definition with the place of its use.
    EXPECT_LT(source.find("s1-half\" width"), source.find("<use"));
    auto img = engine::decode_image(encode_png(render_drawing(drawing, shared, 20, 10, "bed.svg")));
    ASSERT_TRUE(img);
    // Image point (4, 4) is picture point (2, 2), inside the rectangle. The next check is at
    // picture x 18, beyond its width of 10, and must be clear.
    EXPECT_EQ(pixel(*img, 4, 4), 0xff00ff00u);
    EXPECT_EQ(pixel(*img, 20, 4) >> 24, 0u);

    // A rendering is made again only when what it depends on changes.
    EXPECT_EQ(rendering_key(drawing, shared, 20, 10), rendering_key(drawing, shared, 20, 10));
    // Swapping width and height keeps the area, so the key must tell the two apart. A single added
    // space in either text must change it too.
    for (auto other : {rendering_key(drawing, shared, 10, 20), rendering_key(drawing + " ", shared, 20, 10),
                       rendering_key(drawing, shared + " ", 20, 10)})
        EXPECT_NE(rendering_key(drawing, shared, 20, 10), other);

    // Overwrites the stage's pieces with a file whose elements are never closed.
    write("shared/stage1.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>");
    EXPECT_THROW(shared_pieces(art_, "stage1"), drawing_error);
    EXPECT_NO_THROW(shared_pieces(art_, "stage2"));  // a stage without shared pieces of its own
}

TEST_F(drawing_tree, a_drawing_nobody_names_or_in_the_wrong_folder_is_refused) {
    struct case_t {
        const char* file;
        const char* reason;
    } cases[] = {
        {"stage1/g0101sc_sofa.svg", "no stage names a picture \"g0101sc_sofa\""},
        {"stage1/g0201sc_desk.svg", "belongs in assets/art/stage2, not in assets/art/stage1"},
        {"g0101sc_bed.svg", "belongs in assets/art/stage1, not in assets/art itself"},
    };
    for (auto& c : cases) {
        write(c.file, svg(20, 10, ""));
        try {
            find_drawings(art_, names_);
            ADD_FAILURE() << c.file << ": accepted";
        } catch (const drawing_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        // Otherwise this file would still be there in the next round and could be the one refused.
        fs::remove(art_ / c.file);
    }
}

TEST_F(drawing_tree, the_report_fails_only_for_a_declared_stage_with_a_generated_picture) {
    // With the bed from the fixture, stage 1 now has three pictures and stage 2 still has one.
    names_.pictures["g0101et_fade"] = {20, 10};
    names_.pictures["g0102it_key"] = {20, 10};
    // Covers what the format allows: a comment after an entry, an exception for one picture, and
    // an empty line.
    write("drawn.txt", "drawn stage1   # finished\nstays-generated g0101et_fade\n\n");
    auto declared = read_drawn_declaration(art_ / "drawn.txt", names_);

    struct case_t {
        name_set drawn;
        std::vector<std::string> faults;
    } cases[] = {
        {{"g0101sc_bed", "g0102it_key"}, {}},
        {{"g0101sc_bed"}, {"g0102it_key is still generated, but stage1 is declared drawn"}},
        {{"g0101sc_bed", "g0102it_key", "g0101et_fade"}, {"g0101et_fade is listed to stay generated, but it is drawn"}},
    };
    for (auto& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(report_drawn(out, names_, c.drawn, declared), c.faults) << out.str();
    }
    std::ostringstream out;
    report_drawn(out, names_, {"g0101sc_bed"}, declared);
    // The exact wording is checked, including the order of names and the mark on the picture that
    // is allowed to stay.
    EXPECT_EQ(out.str(),
              "stage1 (declared drawn): 1 of 3 drawn; still generated: g0101et_fade (stays) g0102it_key\n"
              "stage2: 0 of 1 drawn; still generated: g0201sc_desk\n");

    // In turn: a stage without pictures, a picture no stage names, a missing argument, an unknown
    // word and one argument too many.
    for (const char* bad :
         {"drawn stage7\n", "stays-generated g0101sc_sofa\n", "drawn\n", "painted stage1\n", "drawn stage1 stage2\n"}) {
        write("bad.txt", std::string("# a comment\n") + bad);
        try {
            read_drawn_declaration(art_ / "bad.txt", names_);
            ADD_FAILURE() << bad << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.txt:2: "), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game::assetgen
