// Stage 1's rules played by taps on the real bedroom: the messages shown once or every time,
// the hint panels after the screwdriver halves in either order, the bag, the box, the key
// board for every key brought back, and the bridges that lead on to the other stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flags/stage1.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage1;

using test::game_fixture;

// The texts are compared whole, so the leading space and the line breaks count. They are the
// English ones and hold only for language 2, the default of start().
const std::string room_changed_en = " The look of room is changing.\n There is a mysterious thing\n in front.";
const std::string too_big_en = " This item is too big to move.";
const std::string bag_en = " It`s a magical bag. Seems can\n put quite a big object in it.";

// The bedroom, started by each case with the progress and language it needs.
struct bedroom : test::stage_fixture {
    // Hides the base's start() and forwards to it with the stage fixed at 1. Language 1 is
    // Japanese, 2 English and 3 Chinese. Each case calls this before it touches the room.
    void start(int progress = 0, int language = 2) {
        stage_fixture::start({.stage = 1, .language = language, .progress = progress});
    }
    // A finger's tap, then time for what it started after 0.3 s.
    void tap(const std::string& name) {
        f.tap(name);
        f.run(0.4);
    }
    // Jumps straight to the scene instead of walking there by arrows, so nothing that an arrow
    // would set off happens on the way.
    void tap_in(const std::string& scene, const std::string& name) {
        m().disp_scene(scene);
        tap(name);
    }
    // The message window's text once it is open; closing it lets the next tap through to the box.
    std::string message() {
        // The marker text lets a case check that no message came with the same comparison it uses
        // for a message.
        if (!shown("g0000et_mess")) return "(closed)";
        // The text is read before the tap that closes the window.
        std::string t = text_of("g0000et_mess");
        tap("g0000et_mess");
        return t;
    }
    void take_bag() { tap_in("g0107sc_kaban", "g0107it_kaban02"); }
    // Log lines of vis1 for names starting with prefix (unvis1's own line ends in the same words).
    int vis1_logged(const std::string& prefix) {
        int n = 0;
        // With position 0, rfind matches only at the start of the line, and each match adds 1 to
        // the count.
        for (auto& l : engine::log().lines()) n += l.rfind("表示実行 " + prefix, 0) == 0;
        return n;
    }
};

// TEST_F gives every case its own room through this type. The bedroom itself has no test base, so
// a plain TEST can build a new one for each row of a table.
struct stage1 : bedroom, ::testing::Test {};

TEST_F(stage1, the_room_changed_message_comes_once_by_either_way_in) {
    start();
    tap_in("g0102sc_makura", "g0102et_yajirusi_r");
    EXPECT_EQ(m().disp_s_name, "g0104sc_hopebox");
    EXPECT_EQ(message(), room_changed_en);
    // This flag records that the message was shown; the later return by the same arrow finds it
    // set and stays quiet.
    EXPECT_EQ(m().ev_f[room_changed_shown], 1);
    tap_in("g0108sc_box", "g0108et_yajirusi_l");
    EXPECT_EQ(m().disp_s_name, "g0104sc_hopebox");
    tap_in("g0102sc_makura", "g0102et_yajirusi_r");
    EXPECT_EQ(message(), "(closed)");
}

TEST_F(stage1, the_room_changed_message_and_the_map_hint_belong_to_the_first_visit) {
    // With progress 2 the player starts at the hope box instead of the bed.
    start(2);
    ASSERT_EQ(m().disp_s_name, "g0104sc_hopebox");
    tap_in("g0108sc_box", "g0108et_yajirusi_l");
    EXPECT_EQ(message(), "(closed)");
    // The flag is still 0, so it was the progress that held the message back, not an earlier
    // showing.
    EXPECT_EQ(m().ev_f[room_changed_shown], 0);
    tap_in("g0101sc_bed", "g0101et_yajirusi_u");
    EXPECT_FALSE(active("g0000et_tutorial3"));
    EXPECT_EQ(m().ev_f[tutorial3_shown], 0);
}

TEST_F(stage1, the_first_step_off_the_bed_shows_the_map_hint_once_and_a_tap_closes_it) {
    start(0, 3);
    tap("g0101sc_bed");
    // Reading the message also closes its window, which leaves the arrow free for the next tap.
    EXPECT_EQ(message(), " 早上起床發現身體又變小了。");
    tap("g0101et_yajirusi_u");
    EXPECT_EQ(m().disp_s_name, "g0102sc_makura");
    ASSERT_TRUE(active("g0000et_tutorial3"));
    EXPECT_EQ(text_of("tuto3_Text1"), " 按下地圖可以確認自己的所在地。");
    EXPECT_EQ(text_of("tuto3_Text2"), " 快速點擊兩下可以縮小。");
    tap("g0000et_tutorial3");
    EXPECT_FALSE(active("g0000et_tutorial3"));
    tap("g0102et_yajirusi_dn");
    tap("g0101et_yajirusi_u");
    EXPECT_FALSE(active("g0000et_tutorial3"));
    // The log covers the whole case, so a second showing would be counted even if the panel had
    // been closed again.
    EXPECT_EQ(vis1_logged("g0000et_tutorial3"), 1);
}

struct half {
    const char* scene;
    const char* name;
};
// An item's icon in the box is named apart from the object in the room: g0110it_driver_a becomes
// g0110it_driver_ab, and g0111it_driver_b becomes g0111it_driver_bb.
const half half_a{"g0110sc_hopebox", "g0110it_driver_a"};
const half half_b{"g0111sc_futon", "g0111it_driver_b"};

TEST_F(stage1, a_half_is_too_big_until_the_bag_is_taken) {
    start();
    tap_in(half_b.scene, half_b.name);
    EXPECT_EQ(message(), too_big_en);
    EXPECT_TRUE(active(half_b.name));
    // item_exit gives -1 for an icon that is not in the box and its place, counted from 0, for one
    // that is.
    EXPECT_EQ(box().item_exit("g0111it_driver_bb"), -1);
    EXPECT_FALSE(active("g0000et_tutorial1"));
    take_bag();
    // Taking the bag changes other scenes too: it appears in these three, while g0106it_kaban
    // goes.
    for (auto* bag : {"g0102ch_bag", "g0104ch_bag", "g0111ch_bag"}) EXPECT_TRUE(active(bag)) << bag;
    EXPECT_FALSE(active("g0106it_kaban"));
    tap_in(half_b.scene, half_b.name);
    EXPECT_FALSE(active(half_b.name));
    EXPECT_NE(box().item_exit("g0111it_driver_bb"), -1);
}

TEST(stage1_halves, the_first_half_taken_teaches_enlarging_and_the_second_merging) {
    // Both orders are played because the panel depends on how many halves are held, not on which
    // one was tapped.
    const std::vector<std::vector<half>> orders = {{half_a, half_b}, {half_b, half_a}};
    for (auto& order : orders) {
        bedroom s;
        s.start();
        s.take_bag();
        s.tap_in(order[0].scene, order[0].name);
        EXPECT_TRUE(s.active("g0000et_tutorial1")) << order[0].name;
        EXPECT_FALSE(s.active("g0000et_tutorial2")) << order[0].name;
        EXPECT_EQ(s.text_of("g0000et_tutorial1"), " Double tap to see large image.");
        // The first panel is closed before the second half is tapped, so only the panel for
        // merging can be open afterwards.
        s.tap("g0000et_tutorial1");
        EXPECT_FALSE(s.active("g0000et_tutorial1"));
        s.tap_in(order[1].scene, order[1].name);
        EXPECT_TRUE(s.active("g0000et_tutorial2")) << order[1].name;
        EXPECT_FALSE(s.active("g0000et_tutorial1")) << order[1].name;
        EXPECT_EQ(s.text_of("g0000et_tutorial2"), " There are some items can\n merge with others.");
        EXPECT_EQ(s.m().ev_f[driver_b_taken] + s.m().ev_f[driver_a_taken], 2);
    }
}

TEST_F(stage1, the_bag_tag_speaks_on_every_tap) {
    start();
    tap_in("g0107sc_kaban", "g0107it_kaban01");
    EXPECT_EQ(message(), bag_en);
    // The tag and the bag are separate objects: taking the bag sets its flag but does not silence
    // the tag.
    tap("g0107it_kaban02");
    EXPECT_EQ(m().ev_f[bag_taken], 1);
    tap("g0107it_kaban01");
    EXPECT_EQ(message(), bag_en);
}

TEST_F(stage1, only_the_whole_screwdriver_opens_the_box_over_the_last_card) {
    start();
    // Puts the half straight into the box, so this case needs neither the bag nor the scene where
    // the half lies.
    m().item_get_ne("g0110it_driver_a");
    tap_in("g0109sc_box", "g0109it_box");
    EXPECT_TRUE(active("g0109it_box"));
    tap("g0110it_driver_ab");
    tap("g0109it_box");
    EXPECT_TRUE(active("g0109it_box"));
    m().item_get_ne("g0111it_driver_b");
    // Tapping one half's icon and then the other's merges them and leaves the whole screwdriver
    // selected. That is asserted, since the next tap on the box in the room depends on the
    // selection.
    tap("g0110it_driver_ab");
    tap("g0111it_driver_bb");
    ASSERT_EQ(box().i_select, "g0102it_driver_cb");
    tap("g0109it_box");
    EXPECT_FALSE(active("g0109it_box"));
    EXPECT_FALSE(active("g0108it_box"));
    // The screwdriver is used up: its icon leaves the box and the selection is emptied with it.
    EXPECT_EQ(box().item_exit("g0102it_driver_cb"), -1);
    EXPECT_EQ(box().i_select, "");
    tap("g0109it_card");
    EXPECT_EQ(box().c_num, 0);
}

struct key_case {
    int progress;  // pr_f on arrival, odd: a key is brought back
    int key;       // the key that goes in
    bool lid_opens;
};

TEST_F(stage1, a_key_board_tap_without_the_key_selected_does_nothing) {
    // Progress 1 puts the first key into the box at the start, but does not select it.
    start(1);
    m().item_get_ne("g0110it_driver_a");
    m().disp_scene("g0110sc_hopebox");
    tap("g0110it_key_but");
    tap("g0110it_driver_ab");
    // The first tap on the board had nothing selected, this one has the wrong item. Neither may
    // raise pr_f or take the key.
    tap("g0110it_key_but");
    EXPECT_EQ(m().pr_f, 1);
    EXPECT_FALSE(active("g0110it_key_01"));
    EXPECT_NE(box().item_exit("g0000it_keyb"), -1);
}

TEST(stage1_keys, each_key_brought_back_goes_into_its_slot) {
    // Key k is brought back at progress 2k - 1, and putting it in makes that 2k: key 3 arrives at
    // 5 and leaves 6. Only the sixth opens the lid.
    const key_case cases[] = {{1, 1, false}, {3, 2, false}, {5, 3, false}, {7, 4, false}, {9, 5, false}, {11, 6, true}};
    for (auto& c : cases) {
        bedroom s;
        s.start(c.progress);
        const std::string at = "pr_f " + std::to_string(c.progress);
        const std::string k = std::to_string(c.key);
        ASSERT_NE(s.box().item_exit("g0000it_keyb"), -1) << at;
        EXPECT_FALSE(s.active("g0104it_key_0" + k)) << at;
        // Taken before the key goes in, because with later progress the door may already be gone.
        // Only key 2 may change it; for the others it must stay as it was.
        const bool door_before = s.active("g0104it_door");
        s.m().disp_scene("g0110sc_hopebox");
        s.tap("g0000it_keyb");
        ASSERT_EQ(s.box().i_select, "g0000it_keyb") << at;
        // Start-up and the selection write to the log as well; clearing it here makes the counts
        // below belong to this one tap.
        engine::log().clear();
        s.tap("g0110it_key_but");
        EXPECT_EQ(s.m().pr_f, c.progress + 1) << at;
        EXPECT_EQ(s.box().item_exit("g0000it_keyb"), -1) << at;
        EXPECT_EQ(s.box().i_select, "") << at;
        EXPECT_TRUE(s.active("g0104it_key_0" + k)) << at;
        EXPECT_TRUE(s.active("g0110it_key_0" + k)) << at;
        EXPECT_TRUE(s.f.logged("音名　g0000so_item_use2")) << at;
        // Only the key's own bridge is laid, and only the second key touches the door.
        EXPECT_EQ(s.vis1_logged("g0104it_bridge0"), c.lid_opens ? 0 : 1) << at;
        EXPECT_EQ(s.vis1_logged("g0110it_bridge0"), c.lid_opens ? 0 : 1) << at;
        if (!c.lid_opens) {
            EXPECT_TRUE(s.active("g0104it_bridge0" + k)) << at;
            EXPECT_TRUE(s.active("g0110it_bridge0" + k)) << at;
        }
        EXPECT_EQ(s.f.count_logged("非表示実行 g0104it_door"), c.key == 2 ? 1 : 0) << at;
        EXPECT_EQ(s.active("g0104it_door"), c.key == 2 ? false : door_before) << at;
        EXPECT_EQ(s.active("g0104it_bridge05_but"), c.progress > 9) << at;  // only a later start-up shows it
        // These three go together with the sixth key and stay active for the first five.
        for (auto* opened : {"g0110it_futa", "g0110et_yajirusi_d", "g0000et_saveicon"})
            EXPECT_EQ(s.active(opened), !c.lid_opens) << at << " " << opened;
        // The lid keeps every tap from the bottle below it until the sixth key takes it away.
        s.tap("g0110it_bin");
        // The tap's event is logged only if the tap reaches the bottle, which shows that the lid
        // is gone for input as well as for the eye.
        EXPECT_EQ(s.f.logged("イベント呼ばれた6 g0110it_bin"), c.lid_opens) << at;
    }
}

TEST(stage1_bridges, bridge_k_leads_to_stage_k_plus_one_from_both_views) {
    struct way {
        const char* scene;
        const char* bridge;
        const char* stage;
    };
    const way ways[] = {
        {"g0104sc_hopebox", "g0104it_bridge01", "02"}, {"g0104sc_hopebox", "g0104it_bridge02", "03"},
        {"g0104sc_hopebox", "g0104it_bridge03", "04"}, {"g0104sc_hopebox", "g0104it_bridge04", "05"},
        {"g0104sc_hopebox", "g0104it_bridge05", "06"}, {"g0104sc_hopebox", "g0104it_bridge05_but", "06"},
        {"g0110sc_hopebox", "g0110it_bridge01", "02"}, {"g0110sc_hopebox", "g0110it_bridge02", "03"},
        {"g0110sc_hopebox", "g0110it_bridge03", "04"}, {"g0110sc_hopebox", "g0110it_bridge04", "05"},
        {"g0110sc_hopebox", "g0110it_bridge05", "06"},
    };
    for (auto& w : ways) {
        bedroom s;
        // Progress 10 means five keys are in, two steps for each, so all five bridges are laid in
        // both views. The extra g0104it_bridge05_but is active too, since it needs progress above
        // 9.
        s.start(10);
        s.m().disp_scene(w.scene);
        // Goes to the fixture's own tap and so skips the wait of 0.4 s: the new stage's name must
        // be there straight after the tap.
        s.f.tap(w.bridge);
        EXPECT_TRUE(s.f.logged(std::string("pr_fフラグ 10 10 ") + w.stage)) << w.bridge;
        EXPECT_EQ(s.f.w().stage_name(), std::string("scenes") + w.stage + "_01") << w.bridge;
    }
}

TEST(stage1_memo, the_memo_of_the_language_lies_on_top) {
    struct memo_case {
        int lang;
        const char* on_top;
    };
    for (auto c : {memo_case{1, "g0103it_memo_j"}, memo_case{2, "g0103it_memo_e"}, memo_case{3, "g0103it_memo_c"}}) {
        bedroom s;
        s.start(0, c.lang);
        s.m().disp_scene("g0103sc_memo");
        // The memos share one place: the last active one among the scene's children is drawn on top.
        std::string top;
        for (auto& child : s.f.obj("g0103sc_memo").children())
            if (child->active_self() && child->name().rfind("g0103it_memo_", 0) == 0) top = child->name();
        EXPECT_EQ(top, c.on_top) << "lang " << c.lang;
    }
}

}  // namespace
