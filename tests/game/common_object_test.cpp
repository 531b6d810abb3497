// The scene-object component: moves by command, fades under the input blocker, unvis2.
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "game/common_object.hpp"

namespace {

using test::game_fixture;

struct scene_object : ::testing::Test {
    game_fixture f{test::test_stages()};
    void SetUp() override {
        f.load("unit_core");
        f.run(0.5);  // past the start-up's blocker
    }
    // Dereferences without a check: the named object must be in the stage and carry the component.
    game::common_object& part(const std::string& name) { return *f.obj(name).get<game::common_object>(); }
};

TEST_F(scene_object, a_second_move_is_dropped_while_one_runs) {
    auto& twin = part("g0101it_twin");
    // The command reads x, y, 1 for local or 0 for world coordinates, seconds, and 1 to come back
    // afterwards.
    twin.move("50,60,0,0.2,0");
    twin.move("-200,-200,0,0.1,0");
    // Counted before any frame has run, so the line is written when a move starts, and the dropped
    // one writes none.
    EXPECT_EQ(f.count_logged("移動しました"), 1);
    f.run(0.2);
    EXPECT_FLOAT_EQ(f.obj("g0101it_twin").world_position().x, 50);
    EXPECT_FLOAT_EQ(f.obj("g0101it_twin").world_position().y, 60);
    f.step();  // the routine has ended: a new move starts normally
    twin.move("0,0,0,0.01,0");
    f.step();
    EXPECT_FLOAT_EQ(f.obj("g0101it_twin").world_position().x, 0);
}

TEST_F(scene_object, a_move_reaches_its_target_on_the_first_frame_past_its_duration) {
    auto& o = f.obj("g0101it_twin");
    part("g0101it_twin").move("100,0,0,0.5,0");
    EXPECT_FLOAT_EQ(o.world_position().x, -100);  // the first step runs at once, at t = 0
    f.step(7);
    // Movement is linear in time: 7 steps of 1/30 s are 7/15 of the half second, so x = -100 + 200
    // * 7/15, about -6.67. Eight more steps make 15, the full 0.5 s.
    EXPECT_NEAR(o.world_position().x, -100 + 200 * (7.0 / 15), 1e-3);
    f.step(8);
    EXPECT_FLOAT_EQ(o.world_position().x, 100);
}

TEST_F(scene_object, the_return_flag_brings_the_object_back_with_its_z) {
    auto& child = f.obj("g0101it_child");
    auto start = child.world_position();
    // With a z of 0 at the start, the check in mid-move could not tell a changing z from an
    // untouched one.
    ASSERT_NE(start.z, 0);
    part("g0101it_child").move("0,0,0,0.3,1");
    f.step(5);
    EXPECT_NE(child.world_position().z, start.z);  // z heads for 0 during the move
    f.run(0.3);
    EXPECT_EQ(child.world_position(), start);
}

TEST_F(scene_object, local_and_world_moves_in_a_moved_and_scaled_parent) {
    auto& child = f.obj("g0101it_child");
    part("g0101it_child").move("30,40,1,0.01,0");
    // The move is shorter than one frame. The second step leaves its routine time to end, since a
    // move still running would make the next command be dropped.
    f.step(2);
    EXPECT_FLOAT_EQ(child.local_position().x, 30);
    EXPECT_FLOAT_EQ(child.local_position().y, 40);
    // The parent adds its own 100 and doubles the local 30, giving 160. The world move below must
    // undo both to land on -50.
    EXPECT_FLOAT_EQ(child.world_position().x, 100 + 60);
    part("g0101it_child").move("-50,-60,0,0.01,0");
    f.step(2);
    EXPECT_FLOAT_EQ(child.world_position().x, -50);
    EXPECT_FLOAT_EQ(child.world_position().y, -60);
}

TEST_F(scene_object, unvis2_parks_the_object_above_the_screen_one_frame_later) {
    part("g0101it_twin").unvis2();
    EXPECT_TRUE(f.logged("kiitane?"));
    f.step();
    // The object is put out of sight by its position alone and stays active.
    EXPECT_TRUE(f.obj("g0101it_twin").active_self());
    EXPECT_FLOAT_EQ(f.obj("g0101it_twin").world_position().y, 1920);
}

TEST_F(scene_object, a_move_stopped_by_hiding_does_not_block_later_moves) {
    auto& twin = part("g0101it_twin");
    twin.move("200,0,0,1,0");
    f.step(3);
    // Three steps are 0.1 s into a one-second move. Hiding stops the routine before its normal
    // end, so the mark of a running move must be cleared on this path too, or the next command
    // would be dropped.
    f.obj("g0101it_twin").set_active(false);
    f.step();
    f.obj("g0101it_twin").set_active(true);
    twin.move("0,0,0,0.01,0");
    f.step();
    EXPECT_FLOAT_EQ(f.obj("g0101it_twin").world_position().x, 0);
}

TEST_F(scene_object, a_fade_in_holds_the_blocker_for_its_duration) {
    auto& bed = f.obj("g0101sc_bed");
    bed.set_active(false);
    // Arguments are the delay and the duration in seconds. The call itself must show the hidden
    // object and raise the blocker, before any frame runs.
    part("g0101sc_bed").fadei(0, 1);
    EXPECT_TRUE(bed.active_self());
    EXPECT_TRUE(f.obj("g0000et_no_operate").active_self());
    f.step();
    EXPECT_NEAR(bed.image()->tint.a, 0, 1e-6);  // the first value set is 0
    // One step and 0.9 s come to about 0.93 s, still inside the fade; the 0.2 s after that pass
    // its end.
    f.run(0.9);
    EXPECT_TRUE(f.obj("g0000et_no_operate").active_self());
    EXPECT_LT(bed.image()->tint.a, 1);
    f.run(0.2);
    EXPECT_GE(bed.image()->tint.a, 1);
    EXPECT_FALSE(f.obj("g0000et_no_operate").active_self());
    EXPECT_EQ(f.controller().wait_f, 0);
}

TEST_F(scene_object, a_fade_out_leaves_its_object_hidden_and_transparent) {
    auto& bed = f.obj("g0101sc_bed");
    part("g0101sc_bed").fadeo(0.2, 0.3);
    f.run(0.2);
    EXPECT_FLOAT_EQ(bed.image()->tint.a, 1);  // untouched while it waits
    // 0.7 s in all, past the 0.2 s of waiting and the 0.3 s of fading.
    f.run(0.5);
    EXPECT_FALSE(bed.active_self());
    EXPECT_LE(bed.image()->tint.a, 0);
    EXPECT_FALSE(f.obj("g0000et_no_operate").active_self());
    part("g0101sc_bed").vis1();
    EXPECT_LE(bed.image()->tint.a, 0);  // shown, but still transparent until a fade in
}

TEST_F(scene_object, the_cover_fades_in_holds_and_fades_out_under_one_blocker) {
    auto& fade = part("g0000et_fade");
    // Both delays count from now: the cover fades in from 1.3 to 1.6 s, holds, and fades out from
    // 2.2 to 2.7 s. The blocker has to stand from the first wait to the end of the last fade.
    fade.fadei(1.3f, 0.3f);
    fade.fadeo(2.2f, 0.5f);
    for (double t : {0.5, 1.5, 2.0, 2.5}) {
        // SetUp has already used 0.5 s of stage time, so t counts from the two fade calls. For t =
        // 1.5 the stage time is 1.0, the run is 1.0 s, and the stage ends at 2.0.
        f.run(t - f.w().stage_time() + 0.5);
        EXPECT_TRUE(f.obj("g0000et_no_operate").active_self()) << t;
    }
    f.run(0.4);
    EXPECT_FALSE(f.obj("g0000et_fade").active_self());
    EXPECT_FALSE(f.obj("g0000et_no_operate").active_self());
    EXPECT_EQ(f.count_logged("一定時間待機フラグB 0"), 2);  // the start-up's and this one's
}

TEST_F(scene_object, a_fade_whose_object_is_hidden_midway_still_lowers_the_blocker) {
    part("g0101sc_bed").fadeo(0, 1);
    f.run(0.3);
    EXPECT_EQ(f.controller().wait_f, 1);
    // Only 0.3 s of the one-second fade have passed. Its normal end is never reached, so the
    // blocker must come down by another path, or input would stay shut.
    f.controller().unvis1("g0101sc_bed");
    f.step();
    EXPECT_EQ(f.controller().wait_f, 0);
    EXPECT_FALSE(f.obj("g0000et_no_operate").active_self());
}

TEST_F(scene_object, start_remembers_the_world_position) {
    EXPECT_EQ(part("g0101it_child").s_pos, f.obj("g0101it_child").world_position());
}

}  // namespace
