// Input: taps hit the topmost active object that catches them, the black bars hit nothing,
// drags reach the pressed object in screen pixels and never also tap.
#include <gtest/gtest.h>

#include <fstream>

#include "world_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct input : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("hopebox-input-" + std::to_string(std::random_device{}()));
    std::unique_ptr<test::bare_world> b;
    void SetUp() override {
        fs::create_directories(root / "shared");
        std::ofstream(root / "taps.json") << R"({"objects": [
          {"name": "host", "components": {"probe": {}}},
          {"name": "low", "rect": [0, 0, 200, 200], "image": {"taps": true}, "components": {"probe": {}},
           "tap": [{"op": "probe.ping", "arg": 1}]},
          {"name": "high", "rect": [50, 0, 100, 100], "image": {"taps": true}, "tap": [{"op": "probe.ping", "arg": 10}]},
          {"name": "glass", "rect": [-50, 0, 100, 100], "image": {"taps": false}},
          {"name": "gone", "active": false, "rect": [0, 0, 540, 960], "image": {"taps": true}},
          {"name": "parked", "rect": [540, 960, 600, 1100], "image": {"taps": true}, "components": {"probe": {}},
           "tap": [{"op": "probe.ping", "arg": 100}]}
        ]})";
        b = std::make_unique<test::bare_world>(root);
        b->w.load_stage("taps");
    }
    void TearDown() override {
        b.reset();
        fs::remove_all(root);
    }
    test::probe& probe_on(const std::string& n) { return *b->obj(n).get<test::probe>(); }
    void tap_world(float x, float y) {
        b->w.tap_at_pixel(b->w.world_to_pixel({x, y}));
        b->step();
    }
};

TEST_F(input, a_tap_goes_to_the_topmost_catching_object) {
    tap_world(60, 0);  // high lies above low: its call runs on the default host
    EXPECT_EQ(probe_on("host").pings, 10);
    EXPECT_EQ(probe_on("low").pings, 0);
    tap_world(-60, 0);  // glass does not catch taps: low gets it
    EXPECT_EQ(probe_on("low").pings, 1);
    b->obj("gone").set_active(true);  // a catching object without calls swallows the tap
    tap_world(-60, 0);
    EXPECT_EQ(probe_on("low").pings, 1);
}

TEST_F(input, the_black_bars_of_a_wide_window_hit_nothing) {
    b->dev.display = {1920, 960};
    b->w.tap_at_pixel({1920 / 2.0f + 80, 480});  // inside the play area, 80 units right
    b->step();
    EXPECT_EQ(probe_on("host").pings, 10);
    b->obj("low").set_size({2000, 200});
    b->w.tap_at_pixel({100, 480});  // on the left bar, where "low" would reach
    b->step();
    EXPECT_EQ(probe_on("low").pings, 0);
}

TEST_F(input, only_what_lies_on_screen_catches_a_tap) {
    // "parked" waits above the top right corner and reaches into the screen's corner.
    for (auto p : {engine::vec2{260, 481}, engine::vec2{270, 700}, engine::vec2{300, 470}, engine::vec2{260, -481}})
        tap_world(p.x, p.y);
    EXPECT_EQ(probe_on("parked").pings, 0);
    tap_world(260, 470);  // the corner of it that lies on screen
    EXPECT_EQ(probe_on("parked").pings, 100);
}

TEST_F(input, a_drag_reports_screen_pixels_with_y_up_and_does_not_tap) {
    auto from = b->w.world_to_pixel({-60, 0});
    b->w.queue_pointer({engine::pointer_event::press, from});
    b->w.queue_pointer({engine::pointer_event::move, {from.x + 4, from.y}});  // under the threshold
    b->w.queue_pointer({engine::pointer_event::move, {from.x + 30, from.y - 20}});
    b->w.queue_pointer({engine::pointer_event::release, {from.x + 30, from.y - 20}});
    b->step();
    EXPECT_FLOAT_EQ(probe_on("low").dragged.x, 30);
    EXPECT_FLOAT_EQ(probe_on("low").dragged.y, 20);
    EXPECT_EQ(probe_on("low").pings, 0);
}

TEST_F(input, components_start_once_in_their_order_when_first_active) {
    EXPECT_EQ(probe_on("host").starts, 1);
    b->step(3);
    EXPECT_EQ(probe_on("host").starts, 1);
}

}  // namespace
