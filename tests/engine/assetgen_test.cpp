// Tests of the placeholder generator: pictures decode at the size the game expects, variants
// differ, clips last as long as the code needs and sound, hints and stage names are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio.hpp"
#include "engine/image.hpp"

#include "catalogue.hpp"
#include "hints.hpp"
#include "look.hpp"
#include "ogg_vorbis.hpp"
#include "output_sync.hpp"
#include "painter.hpp"
#include "synth.hpp"

namespace game::assetgen {
namespace {

namespace fs = std::filesystem;

// Opening the fonts costs a fontconfig walk; every test shares one painter.
const painter& shared_painter() {
    static const painter p;
    return p;
}

// Runs the whole path from a name to pixels: choose a look, draw it, encode it as PNG and decode
// that with the engine's own loader. The result therefore includes the border, and w and h are the
// size without it.
std::shared_ptr<const engine::image> generate(std::string_view name, int w, int h, const picture_hint* hint = nullptr) {
    return engine::decode_image(encode_png(shared_painter().draw(look_for(name, hint), w, h)));
}

// Pixels lie row by row with no padding, so (x, y) is at y * width + x. The row is widened before
// multiplying, and nothing checks the range.
std::uint32_t pixel(const engine::image& img, int x, int y) {
    return img.pixels[static_cast<std::size_t>(y) * img.width + x];
}

// The top byte of an ARGB value: 0xff000000 gives 255, fully opaque.
int alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }

TEST(assetgen_picture, decodes_with_the_border_the_game_drops) {
    picture_hint clue;
    // This hint has no shape, so its text is what has to show.
    clue.form = shape::none;
    clue.text = hint_text{"3 7 1 4", ""};
    picture_hint arrow;
    arrow.form = shape::arrow_left;
    struct case_t {
        const char* name;
        int w, h;
        const picture_hint* hint;
        bool opaque_corners;  // a scene fills its whole rectangle, a rounded item does not
    } cases[] = {
        {"g0101sc_bed", 540, 960, nullptr, true}, {"g0101it_key", 96, 96, nullptr, false},
        {"g0101ch_box", 200, 60, nullptr, true},  {"g0101et_clue", 300, 200, &clue, false},
        {"g0000et_arrow", 80, 80, &arrow, false}, {"g0101et_dot", 8, 8, nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = generate(c.name, c.w, c.h, c.hint);
        ASSERT_TRUE(img);
        // The border is added on both sides, hence twice.
        EXPECT_EQ(img->width, c.w + 2 * picture_border);
        EXPECT_EQ(img->height, c.h + 2 * picture_border);
        // The border repeats the visible edge, so sampling up to the edge shows no seam.
        EXPECT_EQ(pixel(*img, 0, 0), pixel(*img, 2, 2));
        // The 2 above and the 3 here fit a border of two pixels: the first visible pixel is (2, 2)
        // and the last is (width - 3, height - 3). Another border width needs other numbers.
        EXPECT_EQ(pixel(*img, img->width - 1, img->height - 1), pixel(*img, img->width - 3, img->height - 3));
        // Compared as two booleans, so a picture with rounded corners fails if its corner is fully
        // opaque, just as a scene fails if it is not.
        EXPECT_EQ(alpha(pixel(*img, 2, 2)) == 255, c.opaque_corners);
        int drawn = 0;
        for (auto p : img->pixels) drawn += alpha(p) > 0;
        EXPECT_GT(drawn, 0) << "nothing visible";
    }
}

TEST(assetgen_picture, variants_differ_visibly) {
    const std::pair<const char*, const char*> pairs[] = {
        {"g0101sc_bed", "g0101sc_bed2"},
        {"g0101it_key", "g0101it_key_2"},
        {"g0201et_panel1", "g0201et_panel2"},
    };
    for (auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        // Both are drawn at one size, so the same index means the same spot in each.
        auto one = generate(a, 200, 200), other = generate(b, 200, 200);
        ASSERT_TRUE(one && other);
        int differing = 0;
        for (std::size_t i = 0; i < one->pixels.size(); ++i) {
            auto p = one->pixels[i], q = other->pixels[i];
            // The largest difference among the four channels, alpha included. The bytes become int
            // before subtracting, because unsigned values would wrap below zero.
            int d = 0;
            for (int shift : {0, 8, 16, 24})
                d = std::max(d, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
            // Differences up to 24 of 255 are not counted, as they would be hard to see.
            differing += d > 24;
        }
        // More than a twentieth of the picture must differ. With a border of two pixels that is
        // 204 * 204 = 41616 pixels, so at least 2081 of them.
        EXPECT_GT(differing, static_cast<int>(one->pixels.size() / 20)) << "only " << differing << " pixels differ";
    }
}

TEST(assetgen_picture, the_same_look_gives_the_same_bytes) {
    // Rebuilds stay cheap only if an unchanged picture encodes to unchanged bytes.
    auto draw = [] { return encode_png(shared_painter().draw(look_for("g0101it_key", nullptr), 120, 90)); };
    // Two separate runs through the shared painter, so state left behind by the first drawing
    // would show up as a difference.
    EXPECT_EQ(draw(), draw());
}

// Frequency from upward zero crossings: good to a fraction of a percent for these clips.
double measured_pitch(const std::vector<std::int16_t>& s, std::size_t count) {
    // A clip shorter than asked is measured over its real length, which keeps both the index and
    // the divisor right.
    count = std::min(count, s.size());
    int crossings = 0;
    for (std::size_t i = 1; i < count; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings / (static_cast<double>(count) / sample_rate);
}

// Root mean square, a measure of loudness over the whole clip: a steady sine with a peak of 707
// gives about 500. An empty clip gives NaN, which fails the comparisons in the tests.
double rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (auto v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(assetgen_sound, clips_last_as_long_as_the_game_needs_and_sound) {
    // A hint asks for exactly 2.5 s, so its row below has the same minimum and maximum. The other
    // rows have no hint and must get kind and length from the name.
    sound_hint long_chime;
    long_chime.kind = sound_kind::chime;
    long_chime.seconds = 2.5;
    struct case_t {
        const char* name;
        const sound_hint* hint;
        sound_kind kind;
        double min_seconds, max_seconds;
    } cases[] = {
        {"g0000so_BGM", nullptr, sound_kind::music, 20, 60},
        {"g0300so_BGM_night", nullptr, sound_kind::music, 20, 60},
        {"g0000so_soujiki", nullptr, sound_kind::noise, 8, 30},  // the vacuum loop runs past 6.1 s
        {"g0000so_mokkin_3", nullptr, sound_kind::note, 0.5, 3},
        {"g0000so_tap", nullptr, sound_kind::blip, 0.2, 0.6},
        {"g0000so_door", nullptr, sound_kind::blip, 0.2, 0.6},
        {"g0000so_bell", &long_chime, sound_kind::chime, 2.5, 2.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound_plan plan = plan_for(c.name, c.hint);
        EXPECT_EQ(plan.kind, c.kind);
        auto samples = synthesise(plan);
        // The length is taken from the encoded file, as the engine sees it, and must equal the
        // sample count: samples added or lost by the encoder would show here.
        double seconds = engine::clip_duration(ogg_vorbis_bytes(samples));
        EXPECT_NEAR(seconds, static_cast<double>(samples.size()) / sample_rate, 1e-9);
        EXPECT_GE(seconds, c.min_seconds - 1e-6);
        EXPECT_LE(seconds, c.max_seconds + 1e-6);
        // Samples run to 32767, so this is a low floor that still catches silence.
        EXPECT_GT(rms(samples), 500) << "too quiet to hear";
    }
}

TEST(assetgen_sound, music_loops_without_a_click) {
    auto samples = synthesise(plan_for("g0000so_BGM", nullptr));
    // Both ends sit at silence, so the jump from the last sample to the first is inaudible.
    EXPECT_LT(std::abs(samples.front()), 64);
    EXPECT_LT(std::abs(samples.back()), 64);
    // And the music is music all through, not a phrase followed by silence.
    const std::size_t second = sample_rate;
    // Steps through whole seconds; a remainder shorter than a second at the end is not measured.
    for (std::size_t at = 0; at + second <= samples.size(); at += second) {
        std::vector<std::int16_t> part(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                       samples.begin() + static_cast<std::ptrdiff_t>(at + second));
        // Lower than the floor for whole clips, since a single second may be a quiet passage.
        EXPECT_GT(rms(part), 300) << "silent second at " << at / second << " s";
    }
}

TEST(assetgen_sound, xylophone_notes_are_the_scale_from_c5_to_c6) {
    // Three spellings of each note: by number, by syllable and by letter with octave. Row i
    // belongs to expected[i], so the two lists must stay in step.
    const char* spellings[][3] = {
        {"g0000so_mokkin_1", "g0000so_mokkin_do", "g0000so_mokkin_C5"},
        {"g0000so_mokkin_2", "g0000so_mokkin_re", "g0000so_mokkin_D5"},
        {"g0000so_mokkin_3", "g0000so_mokkin_mi", "g0000so_mokkin_E5"},
        {"g0000so_mokkin_4", "g0000so_mokkin_fa", "g0000so_mokkin_F5"},
        {"g0000so_mokkin_5", "g0000so_mokkin_so", "g0000so_mokkin_G5"},
        {"g0000so_mokkin_6", "g0000so_mokkin_la", "g0000so_mokkin_A5"},
        {"g0000so_mokkin_7", "g0000so_mokkin_si", "g0000so_mokkin_B5"},
        {"g0000so_mokkin_8", "g0000so_mokkin_do2", "g0000so_mokkin_C6"},
    };
    // Equal temperament with A at 440 Hz: the sixth note is its octave, 880, and the last is twice
    // the first.
    const double expected[8] = {523.25, 587.33, 659.26, 698.46, 783.99, 880.00, 987.77, 1046.50};
    for (int i = 0; i < 8; ++i) {
        for (auto* name : spellings[i]) {
            SCOPED_TRACE(name);
            sound_plan plan = plan_for(name, nullptr);
            // Checked first, because measuring the pitch of another kind of sound would say
            // nothing about the note.
            ASSERT_EQ(plan.kind, sound_kind::note);
            // Half a semitone is 3 %: a wrong note cannot pass, an honest estimate does.
            EXPECT_NEAR(measured_pitch(synthesise(plan), sample_rate / 2), expected[i], expected[i] * 0.01);
        }
    }
    // The notes count from 1, so a name ending in 0 yields 0, while 7 is taken as it stands.
    EXPECT_EQ(mokkin_note("g0000so_mokkin_0", true), 0);
    EXPECT_EQ(mokkin_note("g0000so_mokkin_7", true), 7);
}

TEST(assetgen_hints, fields_are_read_and_faults_are_named) {
    auto hints = parse_picture_hints(R"({
        "a": {"color": "#ff8000", "shape": "frame", "label": {"en": "Door", "ja": "ドア"}, "alpha": 0.5},
        "b": {"lang": "zh", "label": {"ja": "ドア", "zh": "門"}, "text": "12"}})",
                                     "pictures.json");
    ASSERT_EQ(hints.size(), 2u);
    // 80 in hex is 128, so green becomes 128/255, about 0.502. Exact comparison works as long as
    // the parser does the same float division.
    EXPECT_EQ(hints["a"].color, (rgb{1, 128 / 255.0f, 0}));
    EXPECT_EQ(hints["a"].form, shape::frame);
    EXPECT_EQ(hints["a"].label->text, "Door");  // the first language as written, not as sorted
    // Here "lang" overrides the order: the Chinese label is taken although the Japanese one is
    // written first.
    EXPECT_EQ(hints["b"].label->text, "門");
    EXPECT_EQ(hints["b"].label->lang, "zh");
    EXPECT_EQ(hints["b"].text->text, "12");

    // Pairs of a faulty text and the field its message must name: an unknown field, bad values, a
    // chosen language the label lacks, and a label in a language that is refused.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"a": {"colour": "#ffffff"}})", "colour"},
        {R"({"a": {"color": "red"}})", "color"},
        {R"({"a": {"shape": "star"}})", "shape"},
        {R"({"a": {"alpha": 2}})", "alpha"},
        {R"({"a": {"lang": "zh", "label": {"ja": "ドア"}}})", "label"},
        {R"({"a": {"label": {"fr": "porte"}}})", "label"},
    };
    for (auto& [text, field] : faults) {
        SCOPED_TRACE(text);
        try {
            parse_picture_hints(text, "pictures.json");
            // Reached only if the parser did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const hint_error& e) {
            // The field is looked for with its quotes, so a longer word that contains it does not
            // count.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + field + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("pictures.json"), std::string::npos) << e.what();
        }
    }

    auto sounds = parse_sound_hints(R"({"s": {"kind": "note", "pitch": "A4", "seconds": 2}})", "sounds.json");
    // A4 is the tuning note, 440 Hz. The H4 in the next check is no note letter in this notation.
    EXPECT_NEAR(*sounds["s"].pitch, 440.0, 1e-9);
    EXPECT_THROW(parse_sound_hints(R"({"s": {"pitch": "H4"}})", "sounds.json"), hint_error);
    EXPECT_THROW(parse_sound_hints(R"({"s": {"kind": "song"}})", "sounds.json"), hint_error);
}

engine::object_desc pictured(const char* name, const char* picture, float w, float h) {
    engine::object_desc d;
    d.file = "scenes01_01.json";
    d.name = name;
    d.size = {w, h};
    d.image = engine::image_desc{picture, {}, false};
    return d;
}

TEST(assetgen_catalogue, collects_every_name_at_its_largest_size) {
    engine::stage_desc stage;
    auto bg = pictured("bg", "g0101sc_bed", 540, 960);
    // The background's picture list repeats its own image, adds one that no object shows by
    // itself, and has an empty slot that must not become a name.
    bg.pictures = {"g0101sc_bed", "g0101sc_bed_open", ""};
    bg.children.push_back(pictured("key", "g0101it_key", 60, 60));
    // The same picture again, larger in both directions, so 120 by 100 must win over 60 by 60.
    bg.children.push_back(pictured("key_big", "g0101it_key", 120, 100));
    // This one and the next are not pictures of the game's own; the count of five below holds only
    // if both are left out.
    bg.children.push_back(pictured("sprite", "UISprite", 10, 10));
    bg.children.push_back(pictured("none", "None", 10, 10));
    bg.children.push_back(pictured("tiny", "g0101et_dot", 2, 3));
    engine::object_desc speaker;
    speaker.name = "speaker";
    speaker.audio.emplace();
    speaker.audio->clip = "g0000so_BGM";
    bg.children.push_back(speaker);
    // Stores a copy, so the children have to be attached before this point.
    stage.objects.push_back(bg);

    catalogue names;
    collect(names, stage);
    add_code_pictures(names);
    ASSERT_EQ(names.pictures.size(), 5u);  // bed, bed_open, key, dot, card
    // No object shows this picture itself, so it takes the size of the background that lists it.
    EXPECT_EQ(names.pictures["g0101sc_bed_open"].width, 540);
    EXPECT_EQ(names.pictures["g0101it_key"].width, 120);
    EXPECT_EQ(names.pictures["g0101it_key"].height, 100);
    // The object is 2 by 3, so the width is raised to the minimum.
    EXPECT_EQ(names.pictures["g0101et_dot"].width, min_picture_side);
    EXPECT_TRUE(names.pictures.contains(card_picture));
    EXPECT_EQ(names.sounds, (std::set<std::string, std::less<>>{"g0000so_BGM"}));

    engine::stage_desc bad;
    // A name with a path in it could lead outside the picture folder. The error must name the
    // object, so that its author can find it.
    bad.objects.push_back(pictured("escape", "../secret", 10, 10));
    try {
        collect(names, bad);
        ADD_FAILURE() << "accepted a path as a picture name";
    } catch (const catalogue_error& e) {
        EXPECT_NE(std::string(e.what()).find("escape"), std::string::npos) << e.what();
    }
}

class assetgen_output : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that happen at the same time apart; leftovers under the
        // same id are cleared first.
        dir_ = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(assetgen_output, rewrites_only_changed_files_and_removes_unnamed_ones) {
    auto file = dir_ / "a.png";
    EXPECT_TRUE(write_if_changed(file, {1, 2, 3}));
    auto written_at = fs::last_write_time(file);
    // Gives the clock time to move on. Without the pause, a needless rewrite could leave the same
    // timestamp and go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(write_if_changed(file, {1, 2, 3}));
    EXPECT_EQ(fs::last_write_time(file), written_at);
    // Same length, one byte different: the contents must be compared, not just the size.
    EXPECT_TRUE(write_if_changed(file, {1, 2, 4}));

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // clean-up runs.
    std::ofstream(dir_ / "b.png") << "x";
    std::ofstream(dir_ / "notes.txt") << "x";
    // Names are given without their extension: "a" keeps a.png. notes.txt is named nowhere either,
    // but survives because its extension differs.
    auto removed = remove_stale(dir_, ".png", {"a"});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].filename(), "b.png");
    EXPECT_TRUE(fs::exists(dir_ / "a.png"));
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
}

}  // namespace
}  // namespace game::assetgen
