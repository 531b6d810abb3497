// The ending's steps: fades by frames, story lines and credits timed from the last timed step,
// taps that skip a line but not a fade, and the return to the title with the review flag.
#include <gtest/gtest.h>

#include "fixture.hpp"

namespace {

using test::game_fixture;

struct ending : ::testing::Test {
    game_fixture f;
    void SetUp() override {
        f.kept().pr_fs = 12;
        f.kept().lang = 2;
        f.load("scenes01_01", 1);
        f.run(0.6);
    }
    game::main_object& m() { return f.controller(); }
    // Frames until the step index reaches `step` (at most `limit`).
    int frames_until(int step, int limit = 2000) {
        int n = 0;
        while (m().pr_f < step && n < limit) {
            f.step();
            ++n;
        }
        return n;
    }
    std::string line() { return f.obj("g0100et_ending_mess").first_text_object()->text()->text; }
    float line_alpha() { return f.obj("g0100et_ending_mess").first_text_object()->text()->tint.a; }
};

TEST_F(ending, plays_its_steps_by_frames_and_seconds) {
    m().ending();
    EXPECT_TRUE(f.logged("進行フラグpr_f 12"));
    EXPECT_EQ(m().pr_f, 0);
    EXPECT_TRUE(f.obj("g0100et_ending_mess").active_self());
    int fade = frames_until(1);
    EXPECT_GE(fade, 24);
    EXPECT_LE(fade, 26);            // 0.04 a frame
    EXPECT_EQ(frames_until(3), 2);  // the second fade-in ends at once, the view shows in one frame
    EXPECT_TRUE(f.obj("g0600sc_ending_chara").active_self());
    EXPECT_EQ(f.obj("g0600sc_ending_chara").first_text_object()->text()->text,
              "Came back to the original size.\nEscaped from this situation.");
    // The first story line counts from the end of step 1, since the view does not restart it.
    double seconds = frames_until(4) / 30.0;
    EXPECT_NEAR(seconds, 6 - 1.0 / 30, 0.1);
    f.step();
    EXPECT_EQ(line(), "Dazzling light surrounds the body.");
}

TEST_F(ending, a_tap_skips_a_line_but_not_a_fade) {
    m().ending();
    m().canc_end();  // during the first fade: dropped, and not kept for later
    f.step();
    EXPECT_TRUE(f.logged("画面タップキャンセルしない "));
    EXPECT_EQ(m().pr_f, 0);
    frames_until(3);
    f.run(2);
    EXPECT_EQ(m().pr_f, 3);
    EXPECT_GT(line_alpha(), 0.5f);
    m().canc_end();
    f.step();
    EXPECT_EQ(m().pr_f, 4);
    f.step();
    EXPECT_EQ(line(), "Dazzling light surrounds the body.");
    EXPECT_LT(line_alpha(), 0.05f);  // a fresh timer: the next line fades in from nothing
}

TEST_F(ending, a_tap_ends_the_pause_and_the_ending_returns_to_the_title) {
    m().ending();
    frames_until(8);
    EXPECT_EQ(m().pr_f, 8);
    f.step(3);
    m().canc_end();
    f.step();
    EXPECT_EQ(m().pr_f, 9);
    frames_until(17, 30 * 60);
    f.step();
    EXPECT_EQ(f.w().stage_name(), "scenes00_01");
    EXPECT_EQ(f.kv().get("rev_data"), "1");
}

// The ending music is the built clip: it must sound through the whole story and credits, and
// be over soon after the title returns, so that it never stops under a credit nor runs on
// under the title's own music.
TEST_F(ending, its_music_lasts_as_long_as_the_story_and_credits) {
    m().ev6("g0110it_bin");
    auto& music = f.obj("g0601so_ending");
    f.run(0.6);
    int frames = 0;
    while (m().pr_f < 16 && frames < 30 * 200) {
        ASSERT_TRUE(f.w().audio_playing(music)) << "the music stopped " << frames / 30.0 << " s into the ending";
        f.step();
        ++frames;
    }
    ASSERT_EQ(m().pr_f, 16);
    int after = 0;
    while (f.w().audio_playing(music) && after < 30 * 10) {
        f.step();
        ++after;
    }
    EXPECT_LE(after / 30.0, 2.5) << "the ending's " << frames / 30.0 << " s are over, the music runs on";
}

// A player who taps through the story and the credits reaches the title long before the
// ending's music is over: the title's own music takes over instead of playing beside it.
TEST_F(ending, tapped_through_its_music_gives_way_to_the_titles) {
    m().ev6("g0110it_bin");
    int frames = 0;
    while (f.w().stage_name() != "scenes00_01" && frames < 30 * 200) {
        m().canc_end();
        f.step();
        ++frames;
    }
    ASSERT_EQ(f.w().stage_name(), "scenes00_01");
    ASSERT_TRUE(f.w().audio_playing(f.obj("g0601so_ending"))) << "the ending was not cut short";
    f.run(1);
    EXPECT_FALSE(f.w().audio_playing(f.obj("g0601so_ending")));
    EXPECT_TRUE(f.w().audio_playing(f.obj("g0000so_BGM")));
}

TEST_F(ending, the_story_keeps_the_language_it_started_in) {
    m().ending();
    f.kept().lang = 1;
    frames_until(4);
    f.step();
    // The view's line follows the language when its step runs; the story that of the start.
    EXPECT_EQ(f.obj("g0600sc_ending_chara").first_text_object()->text()->text,
              "元の大きさに戻り\nこの不思議な状況から脱出した。");
    EXPECT_EQ(line(), "Dazzling light surrounds the body.");
}

TEST_F(ending, a_review_flag_already_set_stays) {
    for (const char* stored : {"1", "2"}) {
        f.kv().set("rev_data", stored);
        m().pr_f = 16;
        m().ending_task("CS");
        EXPECT_EQ(f.kv().get("rev_data"), stored);
        f.step();
        f.load("scenes01_01", 1);
        f.run(0.6);
    }
}

}  // namespace
