// A stage's new start from the kept progress: the key handed back, the placed keys and bridges
// of stage 1, the stage-6 cards, and what a stage change carries or clears.
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "game/itembox_object.hpp"

namespace {

using test::game_fixture;

// A table row holds the kept values that go in, then what the loaded stage 1 must show for them.
struct progress_case {
    int pr_f;
    // Written to the last place of the kept s6_c, apart from the progress number.
    int s6_phase;
    // True where the key must lie in the item box right after the start.
    bool key_back;
    int keys_shown;  // placed keys (and bridges, up to 5) in both views
    bool door;
    const char* first_scene;
};

TEST(new_start, stage_one_follows_the_progress) {
    // In these rows keys_shown is pr_f / 2 rounded down, and an odd pr_f hands the key back: 5
    // gives two placed keys and the key in the box, 6 gives three and none in the box. The last
    // row repeats progress 10 with phase 4 and expects all five bridges again, unlike phases 1 to
    // 3, which are tested further down.
    const progress_case cases[] = {
        {0, 0, false, 0, true, "g0101sc_bed"},      {1, 0, true, 0, true, "g0104sc_hopebox"},
        {4, 0, false, 2, false, "g0104sc_hopebox"}, {5, 0, true, 2, false, "g0104sc_hopebox"},
        {6, 0, false, 3, false, "g0104sc_hopebox"}, {10, 0, false, 5, false, "g0104sc_hopebox"},
        {11, 0, true, 5, false, "g0104sc_hopebox"}, {10, 4, false, 5, false, "g0104sc_hopebox"},
    };
    for (auto& c : cases) {
        // A fixture per row, so that no progress or box content reaches the next row.
        game_fixture f;
        // The kept values must be set before the load, because the stage's start-up arranges
        // itself by them.
        f.kept().pr_fs = c.pr_f;
        f.kept().s6_c[6] = c.s6_phase;
        f.load("scenes01_01", 1);
        auto& m = f.controller();
        auto& box = *f.obj("g0000et_itembox").get<game::itembox_object>();
        std::string at = "pr_f " + std::to_string(c.pr_f);
        EXPECT_EQ(m.pr_f, c.pr_f) << at;
        // item_exit gives a position in the box or -1, so anything but -1 means the key is held.
        EXPECT_EQ(box.item_exit("g0000it_keyb") != -1, c.key_back) << at;
        EXPECT_EQ(m.disp_s_name, c.first_scene) << at;
        // The loop runs to 6 although no row shows more than five, so the sixth key is checked as
        // hidden throughout; bridges end at five.
        for (int k = 1; k <= 6; ++k) {
            bool shown = k <= c.keys_shown;
            EXPECT_EQ(f.obj("g0104it_key_0" + std::to_string(k)).active_self(), shown) << at << " key " << k;
            EXPECT_EQ(f.obj("g0110it_key_0" + std::to_string(k)).active_self(), shown) << at << " key " << k;
            if (k <= 5) {
                EXPECT_EQ(f.obj("g0104it_bridge0" + std::to_string(k)).active_self(), shown) << at << " bridge " << k;
            }
        }
        EXPECT_EQ(f.obj("g0104it_bridge05_but").active_self(), c.keys_shown == 5) << at;
        EXPECT_EQ(f.obj("g0104it_door").active_self(), c.door) << at;
        EXPECT_EQ(f.obj("g0102it_card").active_self(), c.pr_f == 0) << at;
    }
}

TEST(new_start, after_the_sixth_key_the_lid_stays_open) {
    game_fixture f;
    // 12 / 2 = 6, so this is the first progress at which the sixth key is in place in both views.
    f.kept().pr_fs = 12;
    f.load("scenes01_01", 1);
    EXPECT_TRUE(f.obj("g0110it_key_06").active_self());
    EXPECT_TRUE(f.obj("g0104it_key_06").active_self());
    EXPECT_FALSE(f.obj("g0110it_futa").active_self());
    EXPECT_FALSE(f.obj("g0110et_yajirusi_d").active_self());
    EXPECT_FALSE(f.obj("g0000et_saveicon").active_self());
    EXPECT_TRUE(f.obj("g0110it_bin").active_self());
}

TEST(new_start, stage_six_phases_take_the_bridges_and_shrink_the_room) {
    for (int phase : {1, 2, 3}) {
        game_fixture f;
        f.kept().pr_fs = 10;
        // The first six places are the card flags and the last is the phase. Three flags are set,
        // and since c_num is the count less one, the box must report 2.
        f.kept().s6_c = {1, 1, 0, 1, 0, 0, phase};
        f.load("scenes01_01", 1);
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(f.obj("g0104it_bridge0" + std::to_string(k)).active_self()) << phase;
        EXPECT_TRUE(f.obj("g0104it_bridge05").active_self());
        // Exactly one of the two figures is active: they change places at phase 2.
        EXPECT_EQ(f.obj("g0102ch_tachi_s").active_self(), phase >= 2) << phase;
        EXPECT_EQ(f.obj("g0102ch_tachi").active_self(), phase < 2) << phase;
        // The stage-6 cards taken so far come back while pr_f is 10 or less.
        EXPECT_EQ(f.obj("g0000et_itembox").get<game::itembox_object>()->c_num, 2);
    }
}

TEST(new_start, stage_six_cards_stay_away_past_progress_ten) {
    game_fixture f;
    f.kept().pr_fs = 11;
    // Five card flags would give a c_num of 4 if they came back. At progress 11 they must not, and
    // the odd progress hands back the key instead.
    f.kept().s6_c = {1, 1, 1, 1, 1, 0, 2};
    f.load("scenes01_01", 1);
    EXPECT_EQ(f.obj("g0000et_itembox").get<game::itembox_object>()->c_num, -1);
    EXPECT_NE(f.obj("g0000et_itembox").get<game::itembox_object>()->item_exit("g0000it_keyb"), -1);
}

TEST(stage_change, carries_the_progress_and_plays_the_bridge_sound_only_past_the_bed) {
    game_fixture f;
    f.kept().pr_fs = 5;
    f.load("scenes03_01", 3);
    f.run(0.6);
    f.controller().change_stage("01");
    // The blocker and the loading text appear within the call itself; the new stage replaces the
    // old one only in the next frame.
    EXPECT_TRUE(f.obj("g0000et_no_operate").active_self());
    EXPECT_EQ(f.obj("g0000et_mess").first_text_object()->text()->text, "                Loading......");
    f.step();
    EXPECT_EQ(f.w().stage_name(), "scenes01_01");
    // Checked before the second change, because the log keeps its earlier lines and the sound is
    // expected there.
    EXPECT_FALSE(f.logged("音名　g0000so_hasi"));
    EXPECT_EQ(f.controller().pr_f, 5);
    // Progress 5 stands for two bridges, so the second is the last one shown.
    EXPECT_TRUE(f.obj("g0104it_bridge02").active_self());
    EXPECT_FALSE(f.obj("g0104it_bridge03").active_self());
    EXPECT_NE(f.obj("g0000et_itembox").get<game::itembox_object>()->item_exit("g0000it_keyb"), -1);
    f.run(0.6);
    f.controller().change_stage("02");
    EXPECT_TRUE(f.logged("音名　g0000so_hasi"));
    EXPECT_TRUE(f.logged("pr_fフラグ 5 5 02"));
}

TEST(stage_change, change_s_stage_sets_the_progress_first) {
    game_fixture f;
    f.load("scenes02_01", 2);
    f.run(0.6);
    // The argument is a progress value and not a stage number: 6 gives 6 / 2 = 3 placed keys, and
    // being even it leaves the box without the key.
    f.controller().change_s_stage(6);
    f.step();
    EXPECT_EQ(f.controller().pr_f, 6);
    EXPECT_TRUE(f.obj("g0104it_key_03").active_self());
    EXPECT_FALSE(f.obj("g0104it_key_04").active_self());
    EXPECT_EQ(f.obj("g0000et_itembox").get<game::itembox_object>()->item_exit("g0000it_keyb"), -1);
}

TEST(stage_change, the_title_clears_all_kept_progress) {
    game_fixture f;
    f.kept().pr_fs = 7;
    // Progress and flags start from values other than zero, so the zeros below show that they were
    // cleared.
    f.kept().s6_c = {1, 1, 1, 0, 0, 0, 2};
    f.load("scenes04_01", 4);
    f.run(0.6);
    f.controller().change_stage("00");
    f.step();
    EXPECT_EQ(f.kept().pr_fs, 0);
    EXPECT_EQ(f.kept().sc_f, 0);
    EXPECT_EQ(f.kept().s6_c, (std::array<int, 7>{}));
    EXPECT_EQ(f.controller().pr_f, 0);
}

TEST(stage_change, the_music_from_the_title_plays_on_without_a_restart) {
    game_fixture f;
    f.load("scenes00_01", 0);
    f.run(1.5);
    // The reference is kept across the stage change, so its address can be compared with that of
    // the object found afterwards.
    auto& music = f.obj("g0000so_BGM");
    ASSERT_TRUE(f.w().audio_playing(music));
    double before = f.w().audio_position(music);
    f.controller().data_load();  // no save: a new game in stage 1
    f.step(2);
    EXPECT_EQ(f.w().stage_name(), "scenes01_01");
    EXPECT_EQ(&f.obj("g0000so_BGM"), &music);  // one kept object per sound name
    // Playing alone would not rule out a restart. A restarted track would stand near its beginning
    // after two frames, behind the position noted on the title.
    EXPECT_TRUE(f.w().audio_playing(music));
    EXPECT_GT(f.w().audio_position(music), before);
}

}  // namespace
