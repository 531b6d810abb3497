// The scene table, the shown scene, and the map: its marker, drag, open and close, size.
#include <gtest/gtest.h>

#include "engine/errors.hpp"
#include "fixture.hpp"
#include "game/common_object.hpp"
#include "game/map_object.hpp"
#include "game/stages.hpp"

namespace {

using test::game_fixture;

// Each case starts with stage 1 loaded and half a second of game time already run; it then drives
// the controller or the map directly and reads back the objects. Cases that need another stage or
// display size build their own game_fixture instead.
struct stage_one : ::testing::Test {
    game_fixture f;
    void SetUp() override {
        f.load("scenes01_01", 1);
        f.run(0.5);
    }
    // Both accessors look the object up by name at each call, so they work only once a stage that
    // holds it is loaded; the component found is dereferenced straight away.
    game::map_object& map() { return *f.obj("g0000et_map").get<game::map_object>(); }
    engine::object& marker() { return f.obj("g0000et_map_ch"); }
};

TEST_F(stage_one, the_table_hands_one_marker_spot_per_scene_to_the_map) {
    auto& m = f.controller();
    // Both sizes are asserted, not just expected, because index 10 is read below and would lie
    // past the end of a shorter table.
    ASSERT_EQ(m.s_name.size(), 11u);
    ASSERT_EQ(map().c_pos.size(), 11u);
    EXPECT_EQ(m.s_name[0], "g0101sc_bed");
    EXPECT_EQ(m.s_name[1], "g0102sc_makura");
    EXPECT_EQ(map().c_pos[0], (engine::vec3{-25, 20, 1}));
    // Two scenes may share one spot, so a spot does not tell which scene is shown.
    EXPECT_EQ(map().c_pos[1], map().c_pos[0]);
    EXPECT_EQ(map().c_pos[10], (engine::vec3{68, -71, 3}));
}

TEST_F(stage_one, showing_a_scene_hides_the_one_before) {
    auto& m = f.controller();
    m.disp_scene("g0101sc_bed");
    m.disp_scene("g0105sc_bin");
    EXPECT_TRUE(f.obj("g0105sc_bin").active_self());
    EXPECT_FALSE(f.obj("g0101sc_bed").active_self());
    // num_scene counts from 0 in table order, so the fifth scene gives 4.
    EXPECT_EQ(m.num_scene(), 4);
    m.disp_scene("g0105sc_bin");  // the same scene again only shows it
    EXPECT_TRUE(f.obj("g0105sc_bin").active_self());
    // An unknown name must throw before anything changes: the name and the visible scene both stay
    // as they were.
    EXPECT_THROW(m.disp_scene("g0199sc_nowhere"), engine::missing_object);
    EXPECT_EQ(m.disp_s_name, "g0105sc_bin");
    EXPECT_TRUE(f.obj("g0105sc_bin").active_self());
}

TEST_F(stage_one, the_marker_reaches_the_scene_spot_in_a_fifth_of_a_second) {
    f.controller().disp_scene("g0103sc_memo");
    EXPECT_EQ(marker().get<game::common_object>()->g_num, 7);  // the picture changes at once
    // The fifth of a second is six steps: after five the marker must still be short of x 4, and
    // the sixth must land it there exactly.
    f.step(5);
    EXPECT_NE(marker().local_position().x, 4);
    f.step(1);
    EXPECT_FLOAT_EQ(marker().local_position().x, 4);
    EXPECT_FLOAT_EQ(marker().local_position().y, 28);
}

TEST_F(stage_one, the_marker_ends_at_the_latest_scene_when_scenes_change_quickly) {
    f.controller().disp_scene("g0103sc_memo");
    // Two of the six steps have passed, so the next scene arrives while the marker is still on its
    // way to the first.
    f.step(2);
    f.controller().disp_scene("g0110sc_hopebox");
    EXPECT_EQ(marker().get<game::common_object>()->g_num, 4);
    // Long enough for two full moves of 0.2 s, one after the other.
    f.run(0.6);
    EXPECT_FLOAT_EQ(marker().local_position().x, 110);
    EXPECT_FLOAT_EQ(marker().local_position().y, 43);
    EXPECT_EQ(f.count_logged("移動しました"), 3);  // the dropped command was not lost, only delayed
}

TEST(map_drag, follows_the_finger_on_a_tall_display_and_reopens_there) {
    game_fixture f(test::real_stages(), {1080, 1920});
    f.load("scenes01_01", 1);
    f.run(0.5);
    auto& map = *f.obj("g0000et_map").get<game::map_object>();
    map.map_disp();
    f.step(2);
    auto open = f.obj("g0000et_map").world_position();
    // A drag is scaled by the display: on this one 100 across becomes 50, so the map moves 50 from
    // where it opened.
    map.on_drag({100, 0});
    EXPECT_TRUE(f.logged("縦解像度比率50 0"));
    EXPECT_FLOAT_EQ(f.obj("g0000et_map").world_position().x, open.x + 50);
    // The dragged place is remembered in s_pos. Closing parks the map at x 350, yet the next
    // opening returns to open.x + 50 and not to open.x.
    EXPECT_EQ(map.s_pos, f.obj("g0000et_map").world_position());
    map.map_disp();
    f.step(2);
    EXPECT_FLOAT_EQ(f.obj("g0000et_map").world_position().x, 350);  // closed, off the screen
    map.map_disp();
    f.step(2);
    EXPECT_FLOAT_EQ(f.obj("g0000et_map").world_position().x, open.x + 50);
}

TEST_F(stage_one, the_first_map_disp_opens_at_its_place_and_moves_the_marker) {
    f.controller().disp_scene("g0111sc_futon");
    f.run(0.3);
    map().map_disp();
    EXPECT_EQ(map().mf, 1);
    f.run(0.3);
    EXPECT_EQ(f.obj("g0000et_map").world_position(), (engine::vec3{0, 120, 0}));
    EXPECT_FLOAT_EQ(marker().local_position().x, 68);
    map().map_disp();
    EXPECT_EQ(map().mf, 0);
}

TEST_F(stage_one, two_quick_taps_toggle_the_size) {
    struct tap_pair {
        double gap;
        float scale_after;
    };
    float expected = 1;
    // The rows run on one map, so the scale carries over: 1 stays 1 after a slow pair, a quick
    // pair halves it, a slow pair leaves 0.5, and the next quick pair restores 1.
    for (auto pair : {tap_pair{0.6, 1}, tap_pair{0.3, 0.5f}, tap_pair{0.6, 0.5f}, tap_pair{0.3, 1}}) {
        // Keeps the last tap of one pair from counting as the first of a quick pair with the next.
        f.run(0.6);
        map().map_w_push();
        f.run(pair.gap);
        map().map_w_push();
        expected = pair.scale_after;
        EXPECT_FLOAT_EQ(f.obj("g0000et_map").local_scale().x, expected) << pair.gap;
    }
}

TEST(scene_tables, no_scene_is_found_before_one_is_shown) {
    game_fixture f(test::test_stages());
    f.load("unit_core");
    EXPECT_EQ(f.controller().disp_s_name, "");
    EXPECT_EQ(f.controller().num_scene(), -1);  // the empty name is in no table
}

TEST(scene_tables, edge_entries) {
    struct probe_case {
        int stage;
        std::size_t size;
        std::size_t index;
        const char* name;
        engine::vec3 spot;
    };
    // Most rows take a table's last entry, such as index 15 of 16. A name need not carry its
    // stage's number: stage 5 holds g0318sc_kitchin.
    for (auto c :
         {probe_case{0, 2, 1, "g0604it_review", {0, 0, 1}}, probe_case{3, 16, 15, "g0315sc_obje", {0, 0, 0}},
          probe_case{6, 17, 5, "g0606sc_switch", {0, -57, 1}}, probe_case{6, 17, 16, "g0611sc_table", {0, -57, 1}},
          probe_case{5, 20, 17, "g0318sc_kitchin", {-16, 149, 6}}}) {
        game_fixture f;
        f.load(game::stage_file_name(c.stage), c.stage);
        auto& m = f.controller();
        auto& map = *f.obj("g0000et_map").get<game::map_object>();
        ASSERT_EQ(m.s_name.size(), c.size) << c.stage;
        EXPECT_EQ(m.s_name[c.index], c.name);
        EXPECT_EQ(map.c_pos[c.index], c.spot) << c.name;
    }
}

TEST(scene_tables, a_scene_with_marker_picture_zero_keeps_the_picture) {
    game_fixture f;
    f.load("scenes03_01", 3);
    f.run(0.5);
    f.controller().disp_scene("g0306sc_colorbox");
    f.run(0.3);
    EXPECT_EQ(f.obj("g0000et_map_ch").get<game::common_object>()->g_num, 3);
    // The drawn source is compared, because the image on the display is what must not change. The
    // marker still moves to the new scene's spot at 0, 0.
    auto picture = f.obj("g0000et_map_ch").image()->pic->source;
    f.controller().disp_scene("g0315sc_obje");
    f.run(0.3);
    EXPECT_EQ(f.obj("g0000et_map_ch").image()->pic->source, picture);
    EXPECT_FLOAT_EQ(f.obj("g0000et_map_ch").local_position().x, 0);
    EXPECT_FLOAT_EQ(f.obj("g0000et_map_ch").local_position().y, 0);
}

}  // namespace
