// Decoded pictures by name: shared while shown, decoded again when the file changes, and kept
// across releases only within the budget, the most often shown first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources.hpp"
#include "engine/scratch_folder.hpp"

namespace {

// GoogleTest builds a new fixture for each test, so decode counts and held bytes start afresh. res
// is declared after dir and is therefore destroyed before it.
class picture_cache : public ::testing::Test {
protected:
    engine::scratch_folder dir{"hopebox-pictures"};
    engine::resources res;

    picture_cache() {
        std::filesystem::create_directories(dir.path() / "pict_binary");
        res.add_root(dir.path());
        res.add_folder("pict_binary", ".qoi");
    }
    // A one-colour picture of w x h pixels (4 bytes each once decoded).
    void write(const std::string& name, int w, int h, std::uint32_t colour) {
        auto data = engine::encode_qoi(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), colour));
        // The temporary stream closes at the end of the statement, so the whole picture is written
        // out before a test asks for it. Binary mode keeps newline conversion from altering the
        // bytes.
        std::ofstream(dir.path() / "pict_binary" / (name + ".qoi"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
};

TEST_F(picture_cache, objects_showing_one_picture_share_one_decode) {
    write("bed", 8, 8, 0xff112233);
    auto a = res.load_image("pict_binary/bed");
    auto b = res.load_image("pict_binary/bed");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(res.images_decoded(), 1u);
    EXPECT_EQ(res.load_image("pict_binary/no_such_picture"), nullptr);
    // On disk this path leads back to the same bed.qoi, but as a picture name it has to find
    // nothing.
    EXPECT_EQ(res.load_image("pict_binary/../pict_binary/bed"), nullptr);
}

TEST_F(picture_cache, a_changed_file_is_decoded_again) {
    write("bed", 8, 8, 0xff112233);
    auto old = res.load_image("pict_binary/bed");
    // Another size and a later time, as an artist's new version of the picture would have.
    write("bed", 8, 9, 0xff445566);
    // Two writes in quick succession can carry the same time on a coarse file clock, so the time
    // is pushed ahead by hand.
    std::filesystem::last_write_time(
        dir.path() / "pict_binary" / "bed.qoi",
        std::filesystem::last_write_time(dir.path() / "pict_binary" / "bed.qoi") + std::chrono::seconds(2));
    auto fresh = res.load_image("pict_binary/bed");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->pixels.front(), 0xff445566u);
    EXPECT_EQ(old->pixels.front(), 0xff112233u) << "an object still showing the old picture keeps it whole";
}

TEST_F(picture_cache, a_run_that_never_draws_keeps_sizes_but_no_pixels) {
    write("bed", 8, 6, 0xff112233);
    // Has to come before the load: the picture is then held as a size and a reload function that
    // fetches the pixels on demand.
    res.drop_pixels();
    auto img = res.load_image("pict_binary/bed");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 8);
    EXPECT_EQ(img->height, 6);
    EXPECT_TRUE(img->pixels.empty());
    ASSERT_TRUE(img->reload);
    EXPECT_EQ(img->reload().front(), 0xff112233u) << "a picture asked for after all is still there";
}

TEST_F(picture_cache, unused_pictures_are_kept_over_a_stage_load_within_the_budget_most_shown_first) {
    for (auto* name : {"shared", "often", "once"}) write(name, 16, 16, 0xff000000);  // 1024 bytes each
    res.set_image_budget(2048);
    // From here until end_stage_load unused pictures may stay, up to the budget of 2048 bytes,
    // which is two of these.
    res.begin_stage_load();
    // The returned pointers are dropped at once, so these loads raise the count of showings (3 for
    // shared, 2 for often) without keeping the pictures in use.
    for (int stage = 0; stage < 3; ++stage) res.load_image("pict_binary/shared");
    for (int stage = 0; stage < 2; ++stage) res.load_image("pict_binary/often");
    auto shown = res.load_image("pict_binary/once");
    res.release_unused();
    // The two unused pictures fill the budget of 2048 and the one in use comes on top: 2048 + 1024
    // = 3072.
    EXPECT_EQ(res.image_bytes_held(), 3072u) << "a picture still shown is never released";
    shown.reset();
    res.release_unused();
    EXPECT_EQ(res.image_bytes_held(), 2048u);
    const auto decoded = res.images_decoded();
    res.load_image("pict_binary/shared");
    res.load_image("pict_binary/often");
    EXPECT_EQ(res.images_decoded(), decoded) << "the two most shown stayed decoded";
    // Shown least, this one was released above, so it costs one new decode; holding it keeps it in
    // use past the end of the load.
    auto again = res.load_image("pict_binary/once");
    EXPECT_EQ(res.images_decoded(), decoded + 1);

    // The new stage has started: what it does not show goes.
    res.end_stage_load();
    EXPECT_EQ(res.image_bytes_held(), 1024u);
    again.reset();
    res.release_unused();
    EXPECT_EQ(res.image_bytes_held(), 0u) << "no budget beside a running stage";
}

}  // namespace
