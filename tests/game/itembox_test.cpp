// The item box: layout on the slot markers, selection and combination by real taps, taking out
// and changing icons, the double tap and the enlarged view, the sparkle, and the cards' trade.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"

namespace {

using test::game_fixture;
using xy = std::pair<float, float>;
using names = std::vector<std::string>;

const std::string driver_a = "g0110it_driver_ab", driver_b = "g0111it_driver_bb", driver_c = "g0102it_driver_cb";
const std::string fue_a = "g0212it_fue_ab", fue_b = "g0209it_fue_bb", fue_half = "g0209it_fue_halfb";
const std::string fue_c = "g0214it_fue_cb", fue_full = "g0216it_fue_fullb";
const std::string stone_x = "g0101it_stone_xb", stone_y = "g0101it_stone_yb", stone_z = "g0101it_stone_zb";
const std::string cursor = "g0000et_item_cursor", sparkle = "g0000et_item_ef01",
                  close_control = "g0000et_itemscale_but";
const xy park{-400, 600};

// The test stage, loaded and past the start-up's blocker; a table case may build one of its own.
// Stage number 7 has no set-up of its own, so the controller's start-up needs only the system
// elements the stage holds, not the scenes and objects of a real stage.
struct box_stage {
    game_fixture f{test::test_stages()};
    box_stage() {
        f.load("unit_itembox", 7);
        f.run(0.5);
    }
    game::itembox_object& box() { return f.box(); }
    // Icons go in silently, as the start-up gives them back: the item name is the icon's without "b".
    void give(const names& icons) {
        for (auto& icon : icons) box().item_get_ne(icon.substr(0, icon.size() - 1));
    }
    xy at(const std::string& name) {
        auto p = f.obj(name).world_position();
        return {p.x, p.y};
    }
    xy slot(int k) { return at("g0000et_item_" + std::to_string(k)); }
    // A tap as the stage file wires it, whatever lies above the icon.
    void tap_wired(const std::string& name) {
        f.w().tap_object(f.obj(name));
        f.step();
    }
};

struct item_box : box_stage, ::testing::Test {};

TEST_F(item_box, starts_before_the_controller_with_its_rules_and_hidden_card_slots) {
    auto& lines = engine::log().lines();
    auto index = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(index("****************itembox start "), index("初回　"));
    EXPECT_LT(index("初回　"), index("****************main start "));
    ASSERT_EQ(box().i_comb.size(), 10u);
    EXPECT_EQ(box().i_comb[2], "g0209it_fue_halfb,g0214it_fue_cb,g0216it_fue_fullb");
    EXPECT_EQ(box().i_comb[9], "g0503it_pachinkob,g0508it_gumb,g0512it_pachinkob");
    ASSERT_EQ(box().c_object.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        auto* card = box().c_object[static_cast<std::size_t>(k)];
        EXPECT_EQ(card->name(), "g0000et_card_" + std::to_string(k));
        EXPECT_FALSE(card->active_self());
        EXPECT_TRUE(card->image()->pic.has_value()) << k;
    }
    EXPECT_EQ(box().c_num, -1);
    EXPECT_TRUE(box().i_name.empty());
}

TEST_F(item_box, icons_follow_the_slot_markers_and_rest_there) {
    give({stone_x, stone_y, stone_z});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(at(box().i_name[static_cast<std::size_t>(k)]), slot(k));
    auto& rest = f.obj(stone_z).get<game::common_object>()->s_pos;
    EXPECT_EQ((xy{rest.x, rest.y}), slot(2));
    // The stage file alone says where a slot is: a moved marker takes its icon along.
    f.obj("g0000et_item_2").set_world_position({33, -300, 0});
    box().item_disp();
    EXPECT_EQ(at(stone_z), (xy{33, -300}));
    EXPECT_EQ((xy{rest.x, rest.y}), (xy{33, -300}));
    EXPECT_EQ(at(driver_a), park);  // icons not held are not touched
}

struct combination_case {
    const char* what;
    names held;
    names taps;  // the first selects, the others are tapped in turn
    names after;
    std::string result;
};

TEST(item_box_rules, selecting_one_icon_and_tapping_its_partner_combines_them) {
    const std::vector<combination_case> cases{
        {"A then B",
         {stone_x, driver_a, stone_y, driver_b},
         {driver_a, driver_b},
         {stone_x, stone_y, driver_c},
         driver_c},
        {"B then A",
         {stone_x, driver_a, stone_y, driver_b},
         {driver_b, driver_a},
         {stone_x, driver_c, stone_y},
         driver_c},
        {"flute a then b", {fue_a, fue_b}, {fue_a, fue_b}, {fue_half}, fue_half},
        {"flute b then a", {fue_a, fue_b}, {fue_b, fue_a}, {fue_half}, fue_half},
        {"flute chain", {fue_a, fue_b, fue_c}, {fue_a, fue_b, fue_c}, {fue_full}, fue_full},
        {"flute chain reversed", {fue_c, fue_b, fue_a}, {fue_b, fue_a, fue_c}, {fue_full}, fue_full},
    };
    for (auto& c : cases) {
        box_stage s;
        s.give(c.held);
        for (auto& t : c.taps) s.f.tap(t);
        EXPECT_EQ(s.box().i_name, c.after) << c.what;
        EXPECT_EQ(s.box().i_select, c.result) << c.what;
        EXPECT_EQ(s.at(cursor), park) << c.what;
        for (std::size_t k = 0; k < c.after.size(); ++k)
            EXPECT_EQ(s.at(c.after[k]), s.slot(static_cast<int>(k))) << c.what << " " << c.after[k];
        for (auto& t : c.taps) {
            if (std::find(c.after.begin(), c.after.end(), t) == c.after.end()) {
                EXPECT_EQ(s.at(t), park) << c.what << " " << t;
            }
        }
        EXPECT_EQ(s.f.count_logged("サウンド再生２g0000so_get3"), static_cast<int>(c.taps.size()) - 1) << c.what;
    }
}

TEST_F(item_box, icons_that_form_no_rule_only_move_the_selection) {
    struct pair_case {
        std::string selected, tapped;
    };
    give({stone_x, driver_a, fue_b, driver_c});
    const names before = box().i_name;
    // Partners of different rules, a result with its own input, an icon with itself.
    for (auto c : {pair_case{stone_x, driver_a}, pair_case{driver_a, fue_b}, pair_case{driver_c, driver_a},
                   pair_case{driver_a, driver_a}}) {
        f.tap(c.selected);
        f.run(0.6);  // no double tap
        f.tap(c.tapped);
        f.run(0.6);
        EXPECT_EQ(box().i_name, before) << c.selected << " " << c.tapped;
        EXPECT_EQ(box().i_select, c.tapped);
        EXPECT_EQ(at(cursor), at(c.tapped));
    }
    EXPECT_FALSE(f.logged("サウンド再生２g0000so_get3"));
}

TEST_F(item_box, taking_out_the_first_icon_closes_up_the_others) {
    give({stone_x, stone_y, stone_z});
    f.tap(stone_y);
    box().del_i(stone_x);
    EXPECT_EQ(box().i_name, (names{stone_y, stone_z}));
    EXPECT_EQ(at(stone_y), slot(0));
    EXPECT_EQ(at(stone_z), slot(1));
    EXPECT_EQ(at(stone_x), park);
    EXPECT_EQ(at(cursor), park);
    EXPECT_EQ(box().i_select, "");
    // An object that is not held is put away all the same, and nothing else leaves.
    f.tap(stone_z);
    box().del_i("g0101sc_bed");
    EXPECT_EQ(at("g0101sc_bed"), park);
    EXPECT_EQ(box().i_name, (names{stone_y, stone_z}));
    EXPECT_EQ(box().i_select, "");
}

TEST_F(item_box, item_exit_gives_the_last_position_held) {
    give({stone_x, stone_y, stone_x});
    EXPECT_EQ(f.controller().item_exit(stone_x), 2);
    EXPECT_EQ(f.controller().item_exit(stone_y), 1);
    EXPECT_EQ(f.controller().item_exit(stone_z), -1);
    EXPECT_TRUE(f.logged("所持アイテム g0101it_stone_zb"));
}

TEST_F(item_box, a_change_keeps_the_slot_selects_the_new_icon_and_sparkles_there) {
    give({stone_x, stone_y});
    f.tap(stone_x);
    const xy cursor_before = at(cursor);
    f.controller().chit(stone_y, stone_z);
    EXPECT_EQ(box().i_name, (names{stone_x, stone_z}));
    EXPECT_EQ(at(stone_z), slot(1));
    EXPECT_EQ(at(stone_y), park);
    EXPECT_EQ(box().i_select, stone_z);
    EXPECT_EQ(at(cursor), cursor_before);
    EXPECT_EQ(at(sparkle), slot(1));
    // An icon that is not held changes nothing.
    f.run(0.5);
    box().item_cha(stone_y, driver_a);
    EXPECT_EQ(box().i_name, (names{stone_x, stone_z}));
    EXPECT_EQ(box().i_select, stone_z);
    EXPECT_EQ(at(driver_a), park);
    EXPECT_TRUE(f.logged("所持していないアイテムの変更 g0101it_stone_yb g0110it_driver_ab"));
}

TEST_F(item_box, a_pick_up_sounds_and_sparkles_on_alternate_frames_over_its_slot) {
    give({stone_x});
    f.controller().item_get("g0101it_stone_y");
    EXPECT_EQ(box().i_name, (names{stone_x, stone_y}));
    EXPECT_EQ(f.count_logged("サウンド再生２g0000so_get3"), 1);
    std::vector<bool> shown{at(sparkle) == slot(1)};
    for (int i = 0; i < 9; ++i) {
        f.step();
        EXPECT_TRUE(at(sparkle) == slot(1) || at(sparkle) == park);
        shown.push_back(at(sparkle) == slot(1));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false, false, false}));
}

struct double_tap_case {
    const char* what;
    std::string first, second;
    int frames_apart;
    bool opens;
};

TEST_F(item_box, two_quick_taps_on_one_icon_open_the_enlarged_view) {
    give({stone_x, stone_y});
    const std::vector<double_tap_case> cases{
        {"0.4 s", stone_x, stone_x, 12, true},
        {"0.5 s", stone_x, stone_x, 15, false},
        {"two icons", stone_x, stone_y, 3, false},
    };
    // Every start frame of a second, so that rounding of stage times cannot hide at one of them.
    for (auto& c : cases) {
        for (int offset = 0; offset < 30; ++offset) {
            f.run(1);
            f.step(offset);
            int opened = f.count_logged("ダブルタップOK");
            f.tap(c.first);
            f.step(c.frames_apart - 1);
            f.tap(c.second);
            EXPECT_EQ(f.count_logged("ダブルタップOK") - opened, c.opens ? 1 : 0) << c.what << " at " << offset;
            EXPECT_EQ(f.obj(c.second).local_scale().x, c.opens ? 2 : 1) << c.what;
            if (c.opens) f.tap(close_control);
        }
    }
}

TEST_F(item_box, a_third_quick_tap_does_not_open_the_view_again) {
    give({stone_x});
    for (int i = 0; i < 3; ++i) {
        tap_wired(stone_x);  // the close control would catch a real third tap
        f.step(2);
    }
    EXPECT_EQ(f.count_logged("ダブルタップOK"), 1);
    EXPECT_EQ(box().i_select_w, stone_x);
}

struct enlarge_case {
    xy slot_at, opens_at;
};

TEST_F(item_box, the_enlarged_icon_stays_on_screen_and_closes_back_into_its_slot) {
    give({stone_x});
    for (auto c : {enlarge_case{{250, 450}, {175, 383}}, enlarge_case{{-150, 300}, {-150, 300}},
                   enlarge_case{{-250, 420}, {-175, 383}}, enlarge_case{{199, 414}, {199, 414}}}) {
        f.obj("g0000et_item_0").set_world_position({c.slot_at.first, c.slot_at.second, 0});
        box().item_disp();
        tap_wired(stone_x);
        f.step(3);
        tap_wired(stone_x);
        auto& icon = f.obj(stone_x);
        EXPECT_EQ(at(stone_x), c.opens_at) << c.slot_at.first << "," << c.slot_at.second;
        EXPECT_EQ(icon.local_scale(), (engine::vec3{2, 2, 1}));
        EXPECT_EQ(at(close_control), (xy{0, 0}));
        auto& siblings = f.obj("g0000et_itembox");
        EXPECT_EQ(icon.sibling_index(), siblings.child_count() - 2);
        EXPECT_EQ(siblings.children().back()->name(), close_control);
        // A real tap anywhere lands on the close control, above the icon.
        f.tap(close_control);
        EXPECT_EQ(icon.local_scale(), (engine::vec3{1, 1, 1}));
        EXPECT_EQ(at(stone_x), c.slot_at);
        EXPECT_EQ(at(close_control), (xy{540, 960}));
        f.run(0.6);
    }
}

struct cards : item_box {
    void lit(int expected_count) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(f.obj("g0000et_card_" + std::to_string(k)).active_self(), k < expected_count) << k;
    }
};

TEST_F(cards, four_cards_light_four_slots_and_trade_nothing) {
    const int pr = f.controller().pr_f;
    for (int i = 0; i < 4; ++i) f.tap("g0101it_card");
    lit(4);
    EXPECT_EQ(box().c_num, 3);
    EXPECT_EQ(f.count_logged("カードゲット"), 4);
    EXPECT_EQ(f.count_logged("サウンド再生２g0000so_get1"), 4);
    f.run(3);
    EXPECT_EQ(f.controller().pr_f, pr);
    EXPECT_FALSE(f.logged("g0000so_card_change"));
    EXPECT_EQ(box().item_exit("g0000it_keyb"), -1);
}

TEST_F(cards, the_fifth_card_darkens_the_slots_and_gives_the_key) {
    give({stone_x});
    for (int i = 0; i < 4; ++i) box().card_get();
    const int pr = f.controller().pr_f;
    const auto caption_start = f.obj("g0000et_key_telop").world_position();
    f.tap("g0101it_card");
    const double t0 = f.w().stage_time();
    EXPECT_EQ(f.controller().pr_f, pr + 1);  // at once
    lit(5);
    EXPECT_EQ(box().c_num, 4);

    // Each step falls on the first frame at or after its time on the timeline from the tap.
    const double frame = 1.0 / 30;
    std::vector<double> dark_at(5, -1);
    double key_at = -1, caption_home_at = -1;
    int sounds_seen = 0;
    while (f.w().stage_time() - t0 < 5) {
        f.step();
        double t = f.w().stage_time() - t0;
        for (int k = 0; k < 5; ++k)
            if (dark_at[static_cast<std::size_t>(k)] < 0 && !f.obj("g0000et_card_" + std::to_string(k)).active_self()) {
                dark_at[static_cast<std::size_t>(k)] = t;
                EXPECT_EQ(f.count_logged("サウンド再生２g0000so_card_change"), ++sounds_seen) << k;
            }
        if (key_at < 0 && box().item_exit("g0000it_keyb") >= 0) {
            key_at = t;
            EXPECT_EQ(box().c_num, -1);
            EXPECT_EQ(f.count_logged("サウンド再生２g0000so_kagi_get"), 1);
            EXPECT_EQ(at("g0000it_keyb"), slot(1));
            EXPECT_EQ(at(sparkle), slot(1));
        }
        if (key_at >= 0 && caption_home_at < 0 && t > key_at + 0.5 &&
            f.obj("g0000et_key_telop").world_position() == caption_start)
            caption_home_at = t;
        EXPECT_EQ(f.controller().wait_f, 0);  // the trade never blocks taps
    }
    const double nominal[5] = {1.6, 1.45, 1.3, 1.15, 1.0};  // slot 4 goes dark first
    for (int k = 0; k < 5; ++k) {
        EXPECT_GE(dark_at[static_cast<std::size_t>(k)], nominal[k] - 1e-6) << k;
        EXPECT_LT(dark_at[static_cast<std::size_t>(k)], nominal[k] + frame) << k;
    }
    EXPECT_GE(key_at, 1.75 - 1e-6);
    EXPECT_LT(key_at, 1.75 + frame);
    EXPECT_EQ(box().c_num, -1);
    EXPECT_EQ(f.controller().pr_f, pr + 1);
    // The caption slid to the left for three seconds and jumped back to where it started.
    EXPECT_GE(caption_home_at, 4.75 - 1e-6);
    EXPECT_LT(caption_home_at, 4.75 + 2 * frame);
    EXPECT_TRUE(f.logged("移動しました -570,60,0,3,1 g0000et_key_telop"));
}

TEST_F(cards, cards_given_back_at_resume_light_their_slots_silently) {
    for (int i = 0; i < 3; ++i) box().card_add();  // a stored count of 2
    lit(3);
    EXPECT_EQ(box().c_num, 2);
    EXPECT_FALSE(f.logged("カードゲット"));
    EXPECT_FALSE(f.logged("g0000so_get1"));
    f.run(2);
    lit(3);
}

// The top buttons and the map lie above the item box in every stage: while an icon is enlarged
// the close control must still be what a tap anywhere reaches.
TEST(enlarged_view, lies_above_the_top_buttons_and_the_opened_map_until_it_closes) {
    game_fixture f;
    f.kept().pr_fs = 1;  // the key is handed back
    f.load("scenes01_01", 1);
    f.run(0.6);
    f.tap("g0000et_map_but");  // the map opened
    f.run(1);
    auto& box_object = f.obj("g0000et_itembox");
    const int index = box_object.sibling_index();
    f.tap("g0000it_keyb");
    f.step(3);
    f.tap("g0000it_keyb");
    ASSERT_EQ(f.obj("g0000it_keyb").local_scale().x, 2);
    for (auto* above : {"g0000et_saveicon", "g0000et_homeicon", "g0000et_bridge", "g0000et_map_but", "g0000et_map"}) {
        auto p = f.obj(above).world_position();
        auto* hit = f.w().hit_test({p.x, p.y});
        EXPECT_EQ(hit ? hit->name() : "nothing", close_control) << above;
    }
    f.tap("g0000et_map");
    EXPECT_EQ(f.obj("g0000it_keyb").local_scale().x, 1);
    EXPECT_EQ(box_object.sibling_index(), index);
    auto p = f.obj("g0000et_saveicon").world_position();
    EXPECT_EQ(f.w().hit_test({p.x, p.y}), &f.obj("g0000et_saveicon"));
    EXPECT_FALSE(f.logged("マップPUSH１"));
}

// Stage 5 and 6 hold six cards: one more found at any moment of the trade of the fifth.
TEST(cards_during_a_trade, a_sixth_card_raises_the_progress_no_second_time_and_lights_a_slot_after_it) {
    for (double after : {0.0, 0.3, 1.0, 1.6, 1.7}) {
        box_stage s;
        auto& f = s.f;
        for (int i = 0; i < 4; ++i) s.box().card_get();
        const int pr = f.controller().pr_f;
        f.tap("g0101it_card");
        f.run(after);
        f.tap("g0101it_card");
        EXPECT_EQ(f.controller().pr_f, pr + 1) << after;
        EXPECT_FALSE(f.logged("カード枠がない")) << after;
        f.run(2);
        EXPECT_EQ(f.controller().pr_f, pr + 1) << after;
        EXPECT_EQ(f.count_logged("サウンド再生２g0000so_kagi_get"), 1) << after;
        EXPECT_EQ(std::count(s.box().i_name.begin(), s.box().i_name.end(), "g0000it_keyb"), 1) << after;
        EXPECT_EQ(s.box().c_num, 0) << after;
        EXPECT_TRUE(f.obj("g0000et_card_0").active_self()) << after;
        EXPECT_FALSE(f.obj("g0000et_card_1").active_self()) << after;
    }
}

TEST(cards_during_a_trade, a_save_holds_what_the_trade_leaves) {
    box_stage s;
    for (int i = 0; i < 5; ++i) s.box().card_get();
    s.f.run(0.5);
    EXPECT_EQ(s.box().held_when_settled(), names{"g0000it_keyb"});
    EXPECT_EQ(s.box().cards_when_settled(), -1);
    s.box().card_get();  // the sixth
    EXPECT_EQ(s.box().cards_when_settled(), 0);
    s.f.run(2);
    EXPECT_EQ(s.box().held_when_settled(), s.box().i_name);
    EXPECT_EQ(s.box().cards_when_settled(), s.box().c_num);
    EXPECT_EQ(s.box().c_num, 0);
}

}  // namespace
