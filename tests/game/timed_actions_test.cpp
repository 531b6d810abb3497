// Timed actions under the input blocker, sound routines and the message window.
#include <gtest/gtest.h>

#include "fixture.hpp"

namespace {

using test::game_fixture;

// Loads a small test stage and lets it run for half a second before each test. The log is shared
// by the whole process, so it is cleared last, and a test then finds just the lines it caused.
struct timed : ::testing::Test {
    game_fixture f{test::test_stages()};
    void SetUp() override {
        f.load("unit_core");
        f.run(0.5);
        engine::log().clear();
    }
    bool blocked() { return f.obj("g0000et_no_operate").active_self(); }
    std::vector<std::string> blocker_lines() {
        std::vector<std::string> out;
        // The prefix fits both the A and the B lines, so the result keeps the order in which they
        // were logged.
        for (auto& l : engine::log().lines())
            if (l.rfind("一定時間待機フラグ", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(timed, overlapping_actions_fire_on_time_under_one_blocker) {
    auto& m = f.controller();
    m.wait_unvis("g0101it_child", 0.5f);
    m.wait_disp_scene("g0101sc_bed", 2);
    // The first action is due at 0.5 s and the second at 2 s; between them the blocker has to stay
    // up for the one still waiting.
    f.run(0.5);
    EXPECT_FALSE(f.obj("g0101it_child").active_self());
    EXPECT_TRUE(blocked());
    EXPECT_EQ(m.disp_s_name, "");
    f.run(1.5);
    EXPECT_EQ(m.disp_s_name, "g0101sc_bed");
    EXPECT_FALSE(blocked());
    // The starts count up to 1 and 2. The end of the first action adds no line; the B line with 0
    // comes when the last one is done.
    EXPECT_EQ(blocker_lines(),
              (std::vector<std::string>{"一定時間待機フラグA 1", "一定時間待機フラグA 2", "一定時間待機フラグB 0"}));
}

TEST_F(timed, a_delay_of_zero_acts_in_the_next_frame_with_the_blocker_up_between) {
    f.controller().wait_flag(61, 7, 0);
    EXPECT_EQ(f.controller().ev_f[61], 0);
    EXPECT_TRUE(blocked());
    f.step();
    EXPECT_EQ(f.controller().ev_f[61], 7);
    EXPECT_FALSE(blocked());
}

TEST_F(timed, wait_flag_sets_its_slot_after_its_delay) {
    f.controller().ev_f[61] = 3;
    f.controller().wait_flag(61, 0, 0.3f);
    // At 30 frames a second, 0.3 s is nine frames: after eight the old value must still stand, and
    // the ninth sets the new one.
    f.step(8);
    EXPECT_EQ(f.controller().ev_f[61], 3);
    f.step(1);
    EXPECT_EQ(f.controller().ev_f[61], 0);
}

TEST_F(timed, wait_wait_swallows_taps_and_changes_nothing_else) {
    f.controller().wait_wait(1.5f);
    f.run(1.4);
    // A plain tap is used because tap_when_ready would wait until the blocker is gone and so miss
    // the swallowing. The pause ends at 1.4 + 0.1 = 1.5 s.
    f.tap("g0101sc_bed");
    EXPECT_FALSE(f.logged("bed tapped"));
    f.run(0.1);
    f.tap("g0101sc_bed");
    EXPECT_TRUE(f.logged("bed tapped"));
}

TEST_F(timed, a_failed_action_still_lowers_the_blocker) {
    // Both actions fail on a missing object after 0.2 s. If either skipped its countdown, wait_f
    // would stay above 0 and the blocker would keep the screen locked.
    f.controller().wait_vis("g0101it_nothing_here", 0.2f);
    f.controller().wait_pic("g0101it_nothing_here", 2, 0.2f);
    f.run(0.3);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(f.controller().wait_f, 0);
    EXPECT_TRUE(f.logged("missing object: g0101it_nothing_here"));
}

TEST_F(timed, wait_change_play_stops_one_sound_and_starts_the_other_in_one_frame) {
    auto& m = f.controller();
    m.play("g0000so_BGM");
    m.wait_change_play("g0000so_BGM", "g0000so_get2", 1);
    // Stops one frame short of the full second, so the single step that follows is the frame in
    // which both sounds must change over.
    f.run(1.0 - 1.0 / 30);
    EXPECT_TRUE(f.w().audio_playing(f.obj("g0000so_BGM")));
    f.step();
    EXPECT_FALSE(f.w().audio_playing(f.obj("g0000so_BGM")));
    EXPECT_TRUE(f.w().audio_playing(f.obj("g0000so_get2")));
}

TEST_F(timed, loop_play_repeats_its_section_until_stopped) {
    auto& m = f.controller();
    auto& music = f.obj("g0000so_BGM");
    m.loop_play("g0000so_BGM", 1.0f, 2.0f);
    double highest = 0;
    bool went_back = false;
    double last = 0;
    // 120 frames are four seconds, enough to reach the section's end at 2 s and jump back at least
    // once.
    for (int i = 0; i < 120; ++i) {
        f.step();
        double p = f.w().audio_position(music);
        highest = std::max(highest, p);
        went_back |= p < last;
        last = p;
    }
    EXPECT_TRUE(went_back);
    // The position is looked at once a frame, so it may run past the end a little; two frames are
    // allowed, which makes the limit about 2.07 s.
    EXPECT_LT(highest, 2.0 + 2.0 / 30);
    EXPECT_GE(last, 1.0);
    EXPECT_TRUE(f.logged("再生位置は？？？　1 2 "));
    m.stop("g0000so_BGM");
    // The routine has to notice the stop and end; one left running could start the music again.
    f.step(2);
    EXPECT_EQ(f.w().routine_count(), 0u);
}

TEST_F(timed, loop_play_of_a_short_clip_plays_once_and_ends) {
    // The section's end at 30 s lies beyond the clip, so the jump back is not reached and the
    // routine must finish with the clip instead of waiting on.
    f.controller().loop_play("g0000so_get1", 0.1f, 30);
    f.run(1.5);
    EXPECT_FALSE(f.w().audio_playing(f.obj("g0000so_get1")));
    EXPECT_EQ(f.w().routine_count(), 0u);
}

TEST(spend_play, the_music_starts_three_tenths_after_the_splash_screen) {
    game_fixture f(test::test_stages());
    // Set before the load, which is why this test builds its own fixture instead of using the one
    // that has already loaded. The music is due at 1.0 + 0.3 = 1.3 s, between the looks at 1.2 and
    // 1.4 s.
    f.dev().splash_seconds = 1.0;
    f.load("unit_core");
    f.controller().spend_play();
    f.run(1.2);
    EXPECT_FALSE(f.w().audio_playing(f.obj("g0000so_BGM")));
    f.run(0.2);
    EXPECT_TRUE(f.w().audio_playing(f.obj("g0000so_BGM")));
}

// Languages count from 1 here: 1 is the first part of a message, 3 the last.
struct message_case {
    int lang;
    const char* shown;
};

TEST_F(timed, a_message_shows_its_language_part_with_the_leading_space) {
    const std::string tex = " 穴が小さすぎて中には入れない。, The hole is too small to get into., 這個洞太小了進不去。";
    for (auto c : {message_case{1, " 穴が小さすぎて中には入れない。"},
                   message_case{2, " The hole is too small to get into."}, message_case{3, " 這個洞太小了進不去。"}}) {
        f.kept().lang = c.lang;
        f.controller().wait_mess(0, tex);
        EXPECT_FALSE(f.obj("g0000et_mess").active_self());  // never inside the call
        f.step();
        EXPECT_TRUE(f.obj("g0000et_mess").active_self());
        EXPECT_EQ(f.obj("g0000et_mess").first_text_object()->text()->text, c.shown);
        // Closing the window here lets the next round check again that wait_mess does not open it
        // by itself.
        f.controller().mess_touch();
        EXPECT_FALSE(f.obj("g0000et_mess").active_self());
    }
}

TEST_F(timed, a_language_change_waits_for_the_next_message) {
    f.kept().lang = 2;
    f.controller().wait_mess(0.3f,
                             " 鍵が掛かっていて外に出れない。, The door is locked.\n Cannot go out., 門上鎖了出不去。");
    f.run(0.3);
    // The delay of 0.3 s has run out by now, so the change comes too late for this message, which
    // must stay in English with its line break.
    f.kept().lang = 1;
    f.step();
    EXPECT_EQ(f.obj("g0000et_mess").first_text_object()->text()->text, " The door is locked.\n Cannot go out.");
}

TEST_F(timed, a_tap_on_the_message_window_closes_it) {
    f.controller().wait_mess(0, " あ, a, 啊");
    // Even with no delay the window opens a frame after the call, so one step is needed before it
    // can be tapped.
    f.step();
    f.tap("g0000et_mess");
    EXPECT_FALSE(f.obj("g0000et_mess").active_self());
}

}  // namespace
