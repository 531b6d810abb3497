// Stage 2, the desk, tap by tap on the real stage file: the calculator's digits, the levers'
// cycle, the objet's pattern set before its part, the dots, the cardboard box and the flute at
// the shelf and at the lamp stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/common_object.hpp"
#include "game/flags/stage2.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage2;

// The desk. A case that needs a scene jumps to it as its arrow would; what it holds it is given
// silently.
struct desk : test::stage_fixture {
    // The stage is loaded as the desk is built, so each case, and each row of a table that
    // declares one, starts from untouched flags and an empty box. There is no separate start() to
    // call, unlike the bedroom.
    explicit desk(int language = 2) : stage_fixture({.stage = 2, .language = language}) {}
    std::string display() { return text_of("g0207_keisanki_txt"); }
};

struct calculator_case {
    const char* keys;  // pressed in turn; E is the equals key
    const char* display;
    int slot;  // ten times the number shown
    bool lid_open;
};

TEST(stage2_calculator, takes_eight_digits_and_opens_on_2783) {
    // The slot is ten times the number, so 2783 is kept as 27830. The limit of eight digits keeps
    // it within an int of 32 bits: 99999999 gives 999999990, while nine nines would need
    // 9999999990.
    const std::vector<calculator_case> cases{
        {"2783E", "", 27830, true},
        {"02783E", "", 27830, true},  // a leading 0 adds nothing
        {"0", "0", 0, false},
        {"1E", "0", 0, false},         // a wrong number clears the display
        {"1E2783E", "", 27830, true},  // and the next digit starts a new one
        {"2784E", "0", 0, false},
        {"27830E", "0", 0, false},  // a trailing 0 is a digit like any other
        {"12345678", "12345678", 123456780, false},
        {"123456789", "12345678", 123456780, false},  // the ninth digit is ignored
        {"1234567899E2783E", "", 27830, true},
    };
    for (auto& c : cases) {
        desk d;
        d.go("g0207sc_keisanki");
        // The character is the end of the key's name: 2 taps g0207it_2 and E taps g0207it_E.
        for (const char* k = c.keys; *k; ++k) d.tap(std::string("g0207it_") + *k);
        d.settle();
        EXPECT_EQ(d.display(), c.display) << c.keys;
        // After the right number the slot keeps 27830 although the display is empty; after a wrong
        // one both go back to 0.
        EXPECT_EQ(d.flag(calculator), c.slot) << c.keys;
        EXPECT_EQ(d.shown("g0207it_futa"), !c.lid_open) << c.keys;
        EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use2"), c.lid_open ? 1 : 0) << c.keys;
    }
}

TEST(stage2_calculator, a_key_blinks_and_is_back_after_a_fifth_of_a_second) {
    desk d;
    d.go("g0207sc_keisanki");
    d.tap("g0207it_7");
    // The blink hides the key for a moment, but its digit is on the display at once.
    EXPECT_FALSE(d.shown("g0207it_7"));
    EXPECT_EQ(d.display(), "7");
    d.f.run(0.2);
    EXPECT_TRUE(d.shown("g0207it_7"));
}

TEST(stage2_drawer, each_lever_cycles_through_six_positions) {
    desk d;
    d.go("g0214sc_hikidasi");
    // A lever starts at 0, so the sixth tap brings it back there and the seventh gives 1 again.
    const std::vector<int> positions{1, 2, 3, 4, 5, 0, 1};
    for (int p : positions) {
        d.tap("g0214it_lever_3");
        EXPECT_EQ(d.flag(levers + 3), p);
        // Pictures count from 1 and positions from 0, so position 5 shows picture 6 and position 0
        // shows picture 1.
        EXPECT_EQ(d.picture("g0214it_lever_3"), p + 1);
    }
    // Each lever has its own flag at levers plus its number; turning the third must not touch its
    // neighbours.
    EXPECT_EQ(d.flag(levers + 1), 0);
    EXPECT_EQ(d.flag(levers + 2), 0);
}

TEST(stage2_drawer, the_missing_lever_goes_in_and_2_5_3_opens_the_drawer) {
    desk d;
    d.go("g0214sc_hikidasi");
    // The empty socket takes no tap for the lever it lacks.
    d.tap("g0214it_lever_2_but");
    EXPECT_TRUE(d.shown("g0214it_lever_2_but"));
    EXPECT_EQ(d.flag(levers + 2), 0);
    d.give("g0213it_lever_b");
    d.select("g0213it_lever_bb");
    d.tap("g0214it_lever_2_but");
    EXPECT_FALSE(d.shown("g0214it_lever_2_but"));
    // The lever left the box for its socket. Its place in another scene, g0216it_lever_ao, changes
    // in the same step, and the lever starts at position 0 with picture 1.
    EXPECT_FALSE(d.shown("g0216it_lever_ao"));
    EXPECT_EQ(d.picture("g0214it_lever_2"), 1);
    EXPECT_EQ(d.box().item_exit("g0213it_lever_bb"), -1);
    // From 0 these taps give 2, 5 and 2, one short on the third lever, so the drawer stays shut
    // and silent. The single tap further down makes it 2, 5, 3.
    for (int i = 0; i < 2; ++i) d.tap("g0214it_lever_1");
    for (int i = 0; i < 5; ++i) d.tap("g0214it_lever_2");
    for (int i = 0; i < 2; ++i) d.tap("g0214it_lever_3");
    EXPECT_TRUE(d.shown("g0214it_hikidasi"));
    EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use1"), 0);
    d.tap("g0214it_lever_3");
    // The levers go with the drawer front, so the combination cannot be changed once it is solved.
    for (auto* n : {"g0214it_hikidasi", "g0214it_lever_1", "g0214it_lever_2", "g0214it_lever_3"})
        EXPECT_FALSE(d.shown(n)) << n;
    EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use1"), 1);
    // What the drawer held can be taken now.
    d.tap("g0214it_fue_c");
    EXPECT_NE(d.box().item_exit("g0214it_fue_cb"), -1);
}

TEST(stage2_objet, a_pattern_set_before_the_part_opens_the_lid_as_it_goes_in) {
    desk d;
    d.go("g0208sc_obje");
    // Parts 1 and 3 turned with 2 and 4 unturned is the whole pattern, but the lid stays while
    // part 2 is missing.
    d.tap("g0208it_obje_1");
    d.tap("g0208it_obje_3");
    EXPECT_EQ(d.picture("g0208it_obje_1"), 2);
    EXPECT_EQ(d.flag(objet + 1), 1);
    EXPECT_EQ(d.flag(objet + 3), 1);
    EXPECT_TRUE(d.shown("g0208it_obje_futa"));
    // The socket covers part 2 until its part is in.
    d.tap("g0208it_obje_2d");
    // Without the part selected, the tap neither turns part 2 nor fills the socket, whose own flag
    // is the base slot objet.
    EXPECT_EQ(d.flag(objet + 2), 0);
    EXPECT_EQ(d.flag(objet), 0);
    d.give("g0210it_obj_2");
    d.select("g0210it_obj_2b");
    // The two turns above have already played this sound, so its count is kept to show that
    // fitting the part adds none.
    const int robo = d.f.count_logged("音名　g0000so_robo_dance");
    d.tap("g0208it_obje_2d");
    EXPECT_EQ(d.flag(objet), 1);
    EXPECT_FALSE(d.shown("g0208it_obje_2d"));
    EXPECT_FALSE(d.shown("g0208it_obje_futa"));
    // Fitting the part plays its own sound, and the lid it opens adds no second one. When a turn
    // opens the lid, the other sound is heard instead.
    EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use2"), 1);
    EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use1"), 0);
    EXPECT_EQ(d.f.count_logged("音名　g0000so_robo_dance"), robo);
    d.tap("g0208it_card");
    EXPECT_EQ(d.box().c_num, 0);
}

TEST(stage2_objet, parts_flip_and_the_pattern_opens_the_lid_with_its_sound) {
    desk d;
    d.go("g0208sc_obje");
    d.give("g0210it_obj_2");
    d.select("g0210it_obj_2b");
    d.tap("g0208it_obje_2d");
    // Part 2 turned and back, part 4 turned: no pattern yet.
    for (auto* n : {"g0208it_obje_2", "g0208it_obje_1", "g0208it_obje_4", "g0208it_obje_3", "g0208it_obje_2"}) d.tap(n);
    // Now parts 1, 3 and 4 are turned, so part 4 alone stands in the way of the pattern. Turning
    // it back opens the lid.
    EXPECT_EQ(d.picture("g0208it_obje_2"), 1);
    EXPECT_TRUE(d.shown("g0208it_obje_futa"));
    d.tap("g0208it_obje_4");
    EXPECT_FALSE(d.shown("g0208it_obje_futa"));
    EXPECT_EQ(d.f.count_logged("音名　g0000so_item_use1"), 1);
    // Five turns in the loop and one after it; fitting the part is not among them.
    EXPECT_EQ(d.f.count_logged("音名　g0000so_robo_dance"), 6);
}

struct dots_case {
    const char* what;
    std::vector<int> dots;
    std::vector<std::string> lines;  // shown afterwards; every other line stays hidden
    int left, right;                 // the chosen dots afterwards (right as 1 to 3)
    int marked;                      // the dot whose marker shows, 0 for none
};

TEST(stage2_dots, the_sharpened_pencil_joins_a_left_and_a_right_dot) {
    // Dots 1 to 3 are left and 4 to 6 are right, kept as 1 to 3, so dot 5 is right 2. A line uses
    // up the dot chosen earlier and keeps the one just tapped: 1, 5, 2 draws 1_2 and leaves right
    // 2, then draws 2_2 and leaves left 2 with no right dot.
    const std::vector<dots_case> cases{
        {"left then right", {1, 5}, {"1_2"}, 0, 2, 5},
        {"the right dot stays chosen for the next left one", {1, 5, 2}, {"1_2", "2_2"}, 2, 0, 2},
        {"a second right dot replaces the first", {1, 5, 6}, {"1_2"}, 0, 3, 6},
        {"two left dots draw nothing", {2, 3}, {}, 3, 0, 3},
        {"a right dot is remembered until a left dot uses it", {6, 3}, {"3_3"}, 3, 0, 3},
        {"the book's three pairs", {1, 5, 6, 2, 3, 4}, {"1_2", "2_3", "3_1"}, 0, 1, 4},
    };
    for (auto& c : cases) {
        desk d;
        d.go("g0205sc_usagi_memo");
        d.give("g0204it_enpitu2");
        d.select("g0204it_enpitu2b");
        for (int j : c.dots) d.tap("g0205it_pset_0" + std::to_string(j));
        // All nine possible lines are looked at, so one drawn by mistake is noticed as well as one
        // that is missing.
        for (int l = 1; l <= 3; ++l)
            for (int r = 1; r <= 3; ++r) {
                auto line = std::to_string(l) + "_" + std::to_string(r);
                bool drawn = std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
                EXPECT_EQ(d.shown("g0205it_line_" + line), drawn) << c.what << " " << line;
            }
        EXPECT_EQ(d.flag(left_dot), c.left) << c.what;
        EXPECT_EQ(d.flag(right_dot), c.right) << c.what;
        for (int m = 1; m <= 6; ++m)
            EXPECT_EQ(d.f.obj("g0205ch_enpitu" + std::to_string(m)).image()->tint.a, m == c.marked ? 1.0f : 0.0f)
                << c.what << m;
        // The sound belongs to a line, not to a tap: two left dots in a row make none.
        EXPECT_EQ(d.f.count_logged("音名　g0000so_shapen"), static_cast<int>(c.lines.size())) << c.what;
        EXPECT_EQ(d.box().i_select, "g0204it_enpitu2b") << c.what << ": the pencil is not used up";
    }
}

TEST(stage2_dots, need_the_sharpened_pencil_and_are_forgotten_on_leaving) {
    desk d;
    d.go("g0205sc_usagi_memo");
    // The unsharpened pencil comes first: even when selected, it must leave the dot unchosen and
    // its marker clear.
    d.give("g0204it_enpitu");
    d.select("g0204it_enpitub");
    d.tap("g0205it_pset_01");
    EXPECT_EQ(d.flag(left_dot), 0);
    EXPECT_EQ(d.f.obj("g0205ch_enpitu1").image()->tint.a, 0.0f);
    d.give("g0204it_enpitu2");
    d.select("g0204it_enpitu2b");
    // Dots 1 and 4 draw 1_1 and leave right 1, which dot 2 then joins as 2_1. Left dot 2 is still
    // chosen when the arrow is tapped, so there is something to forget.
    d.tap("g0205it_pset_01");
    d.tap("g0205it_pset_04");
    d.tap("g0205it_pset_02");
    d.tap("g0205et_yajirusi_d");
    EXPECT_EQ(d.m().disp_s_name, "g0201sc_tukue");
    EXPECT_EQ(d.flag(left_dot), 0);
    EXPECT_EQ(d.flag(right_dot), 0);
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(d.f.obj("g0205ch_enpitu" + std::to_string(m)).image()->tint.a, 0.0f) << m;
    // Drawn lines stay drawn.
    EXPECT_TRUE(d.f.obj("g0205it_line_1_1").active_self());
    EXPECT_TRUE(d.f.obj("g0205it_line_2_1").active_self());
}

TEST(stage2_box, the_pencil_is_set_on_the_tape_then_any_tap_cuts_it_then_the_box_opens) {
    desk d;
    d.go("g0212sc_damboll");
    d.tap("g0212it_damboll");
    d.settle();
    EXPECT_TRUE(d.shown("g0000et_mess"));
    EXPECT_EQ(d.message(), " If there is something sharp then\n I can cut the tape on the box.");
    d.tap("g0000et_mess");
    // The tap without a sharp item only brings the hint; the tape's flag has not moved.
    EXPECT_EQ(d.flag(box_tape), 0);
    d.give("g0212it_fue_a");
    d.give("g0204it_enpitu2");
    d.select("g0204it_enpitu2b");
    d.tap("g0212it_damboll");
    EXPECT_EQ(d.flag(box_tape), 1);
    EXPECT_TRUE(d.shown("g0212ch_danbol1"));
    EXPECT_FALSE(d.shown("g0212ch_danbol2"));
    // Each stage takes a tap of its own: setting the pencil must not also cut the tape or enter
    // the box. The pencil stays in the item box throughout.
    EXPECT_EQ(d.m().disp_s_name, "g0212sc_damboll");
    EXPECT_NE(d.box().item_exit("g0204it_enpitu2b"), -1);
    // Another selection cuts as well: the pencil is already on the tape.
    d.select("g0212it_fue_ab");
    d.tap("g0212it_damboll");
    EXPECT_EQ(d.flag(box_tape), 2);
    EXPECT_FALSE(d.shown("g0212ch_danbol1"));
    EXPECT_TRUE(d.shown("g0212ch_danbol2"));
    EXPECT_EQ(d.picture("g0212it_damboll"), 1);
    EXPECT_EQ(d.m().disp_s_name, "g0212sc_damboll");
    EXPECT_EQ(d.f.count_logged("音名　g0000so_hasami"), 1);
    // With the tape at 2, the same object that took the pencil and the cut now leads inside.
    d.tap("g0212it_damboll");
    EXPECT_EQ(d.m().disp_s_name, "g0213sc_damboll_naka");
}

struct flute_at_shelf_case {
    const char* what;
    std::vector<std::string> pieces;  // items given, combined in the box in turn
    std::string flute;                // the icon that results
    int slot;
};

TEST(stage2_flute, leans_against_the_shelf_to_climb_and_is_taken_back) {
    // The slot tells the flute's length: two pieces make the half and give 1, three make the full
    // one and give 2.
    const std::vector<flute_at_shelf_case> cases{
        {"half", {"g0212it_fue_a", "g0209it_fue_b"}, "g0209it_fue_halfb", 1},
        {"full", {"g0212it_fue_a", "g0209it_fue_b", "g0214it_fue_c"}, "g0216it_fue_fullb", 2},
    };
    for (auto& c : cases) {
        desk d;
        d.go("g0209sc_tanasita");
        // Without a flute there is no way up, and the place takes nothing back.
        d.tap("g0210it_tanaue_but");
        d.tap("g0210it_fue_but");
        EXPECT_EQ(d.m().disp_s_name, "g0209sc_tanasita") << c.what;
        for (auto& p : c.pieces) d.give(p);
        // A piece's icon is its name with b added. Picking the icons in turn merges them step by
        // step, and the result must be the only thing left in the box.
        for (auto& p : c.pieces) d.pick(p + "b");
        ASSERT_EQ(d.box().i_name, std::vector<std::string>{c.flute}) << c.what;
        // The way up takes the flute too.
        d.tap("g0210it_tanaue_but");
        EXPECT_EQ(d.flag(shelf_flute), c.slot) << c.what;
        EXPECT_TRUE(d.box().i_name.empty()) << c.what;
        // This tap only leans the flute there. Climbing takes a second tap on the same place.
        EXPECT_EQ(d.m().disp_s_name, "g0209sc_tanasita") << c.what;
        // The flute's state is carried into other scenes. The half keeps g0202it_nobo_fue_kakusi_b
        // and g0210it_fue active, the full one hides both and keeps g0209it_tobira active; the _a
        // object goes for either length.
        EXPECT_FALSE(d.f.obj("g0202it_nobo_fue_kakusi_a").active_self()) << c.what;
        EXPECT_EQ(d.f.obj("g0202it_nobo_fue_kakusi_b").active_self(), c.slot == 1) << c.what;
        EXPECT_EQ(d.f.obj("g0210it_fue").active_self(), c.slot == 1) << c.what;
        EXPECT_EQ(d.f.obj("g0209it_tobira").active_self(), c.slot == 2) << c.what;
        EXPECT_EQ(d.shown("g0209it_nobo_fue_kakus_a"), c.slot == 1) << c.what;
        // The picture is checked for the half alone, because the full flute hides this object.
        if (c.slot == 1) {
            EXPECT_EQ(d.picture("g0209it_nobo_fue_kakus_a"), 2);
        }
        d.tap("g0210it_tanaue_but");
        EXPECT_EQ(d.m().disp_s_name, "g0210sc_tanaue") << c.what;
        d.go("g0209sc_tanasita");
        d.tap("g0210it_fue_but");
        // Taking the flute back clears the slot and returns the same length that was set, so the
        // half does not fall apart into its pieces.
        EXPECT_EQ(d.flag(shelf_flute), 0) << c.what;
        EXPECT_EQ(d.box().i_name, std::vector<std::string>{c.flute}) << c.what;
        EXPECT_TRUE(d.shown("g0209it_nobo_fue_kakus_a")) << c.what;
        // All three are active again whichever flute had been there, which undoes what leaning it
        // changed.
        for (auto* n : {"g0202it_nobo_fue_kakusi_a", "g0202it_nobo_fue_kakusi_b", "g0210it_fue"})
            EXPECT_TRUE(d.f.obj(n).active_self()) << c.what << " " << n;
        d.tap("g0210it_tanaue_but");
        EXPECT_EQ(d.m().disp_s_name, "g0209sc_tanasita") << c.what;
    }
}

TEST(stage2_flute, the_half_falls_short_of_the_lamp_switch_and_the_full_reaches_it) {
    desk d;
    d.go("g0216sc_stand");
    d.give("g0212it_fue_a");
    d.give("g0209it_fue_b");
    d.pick("g0212it_fue_ab");
    d.pick("g0209it_fue_bb");
    d.tap("g0216it_nobo_fue_kakusi_a");
    EXPECT_EQ(d.flag(stand_flute), 1);
    // At the stand the picture tells the state: 3 for the half, 2 for no flute and 1 for the full
    // one.
    EXPECT_EQ(d.picture("g0216it_nobo_fue_kakusi_a"), 3);
    // In the other scene _a is active with no flute, _b with the half, and neither once the full
    // one stands there.
    EXPECT_FALSE(d.f.obj("g0212it_nobo_fue_kakusi_a").active_self());
    EXPECT_TRUE(d.f.obj("g0212it_nobo_fue_kakusi_b").active_self());
    // The remark comes with a delay: it is not there yet after 0.2 s, only once things have
    // settled.
    d.f.run(0.2);
    EXPECT_FALSE(d.shown("g0000et_mess"));
    d.settle();
    EXPECT_EQ(d.message(), " Just a little bit more to reach it!");
    d.tap("g0000et_mess");
    d.tap("g0216it_switch");
    // With the half in place a tap on the switch changes nothing, and the light stays on.
    EXPECT_TRUE(d.shown("g0216it_switch"));
    EXPECT_TRUE(d.shown("g0216it_hikari"));
    // Taken back, it becomes the full flute with the third piece.
    d.tap("g0216it_nobo_fue_kakusi_a");
    EXPECT_EQ(d.flag(stand_flute), 0);
    EXPECT_EQ(d.picture("g0216it_nobo_fue_kakusi_a"), 2);
    EXPECT_TRUE(d.f.obj("g0212it_nobo_fue_kakusi_a").active_self());
    d.give("g0214it_fue_c");
    // The half taken back has to be picked again before the third piece can join it.
    d.pick("g0209it_fue_halfb");
    d.pick("g0214it_fue_cb");
    d.tap("g0216it_nobo_fue_kakusi_a");
    EXPECT_EQ(d.flag(stand_flute), 2);
    EXPECT_EQ(d.picture("g0216it_nobo_fue_kakusi_a"), 1);
    EXPECT_FALSE(d.f.obj("g0212it_nobo_fue_kakusi_b").active_self());
    d.tap("g0216it_switch");
    // One tap turns the light off in several scenes at once, so the objects' own active state is
    // checked, whether or not their scene is shown.
    for (auto* n : {"g0216it_switch", "g0216it_hikari", "g0202it_stand", "g0210it_hikari", "g0211it_tutu_naka"})
        EXPECT_FALSE(d.f.obj(n).active_self()) << n;
    // The lights stay off when the flute comes back.
    d.tap("g0216it_nobo_fue_kakusi_a");
    EXPECT_EQ(d.box().i_name, std::vector<std::string>{"g0216it_fue_fullb"});
    EXPECT_FALSE(d.f.obj("g0211it_tutu_naka").active_self());
}

TEST(stage2_sharpener, runs_its_steps_in_order_only) {
    desk d;
    d.go("g0203sc_enpitukezuri");
    // Neither the lid nor the pencil move before the switch is in and on.
    d.give("g0204it_enpitu");
    d.select("g0204it_enpitub");
    d.tap("g0203it_kezuri_enpitu_but");
    d.tap("g0203it_kezuri_futa_a");
    d.tap("g0203it_kezuri_switch_but");
    // The flag counts the steps done: 1 the switch is fitted, 2 it is on, 3 the lid is off, 4 the
    // emptied lid is back, 5 the pencil is in. These three taps are all too early and leave it at
    // 0.
    EXPECT_EQ(d.flag(sharpener), 0);
    d.give("g0210it_kezuri_switch");
    d.select("g0210it_kezuri_switchb");
    d.tap("g0203it_kezuri_switch_but");
    EXPECT_EQ(d.flag(sharpener), 1);
    EXPECT_FALSE(d.f.obj("g0202it_kezuri_switch").active_self());
    d.tap("g0203it_kezuri_switch_but");
    EXPECT_EQ(d.flag(sharpener), 2);
    EXPECT_EQ(d.picture("g0203it_kezuri_futa_a"), 1);
    // A further tap does not turn the switch off again; the step never goes back.
    d.tap("g0203it_kezuri_switch_but");
    EXPECT_EQ(d.flag(sharpener), 2);
    d.tap("g0203it_kezuri_futa_a");
    EXPECT_EQ(d.flag(sharpener), 3);
    EXPECT_EQ(d.picture("g0203it_kezuri_futa_a"), 2);
    EXPECT_FALSE(d.f.obj("g0202it_kezuri_futa_a").active_self());
    // The full lid does not go back in: only the emptied one does.
    d.select("g0203it_kezuri_futa_ab");
    d.tap("g0203it_kezuri_futa_a");
    EXPECT_EQ(d.flag(sharpener), 3);
    d.go("g0215sc_gomibako");
    d.tap("g0215et_yajirusi_d");
    EXPECT_TRUE(d.f.obj("g0215it_kezuri1").active_self());  // nothing emptied yet
    d.go("g0215sc_gomibako");
    d.select("g0203it_kezuri_futa_ab");
    d.tap("g0215it_gomibuta_but");
    // The first tap empties the lid into the bin, the second moves the bin on to its next picture,
    // and only the third gives the empty lid back.
    EXPECT_EQ(d.flag(dustbin), 1);
    EXPECT_EQ(d.picture("g0215it_kezuri1"), 1);
    d.tap("g0215it_gomibuta_but");
    EXPECT_EQ(d.flag(dustbin), 2);
    EXPECT_EQ(d.picture("g0215it_kezuri1"), 2);
    d.tap("g0215it_gomibuta_but");
    // Place 1, because the unsharpened pencil has been in the box longer and holds place 0.
    EXPECT_EQ(d.box().item_exit("g0203it_kezuri_futa_db"), 1);
    d.tap("g0215et_yajirusi_d");
    // Leaving by the arrow clears the shavings away only after the lid was emptied; the earlier
    // visit left them active.
    EXPECT_FALSE(d.f.obj("g0215it_kezuri1").active_self());
    d.go("g0203sc_enpitukezuri");
    d.select("g0203it_kezuri_futa_db");
    d.tap("g0203it_kezuri_futa_a");
    EXPECT_EQ(d.flag(sharpener), 4);
    for (auto* n : {"g0203it_kezuri_futa_a", "g0203it_kezuri_lump", "g0202it_kezuri_lump", "g0202it_kezuri_futa_c"})
        EXPECT_FALSE(d.f.obj(n).active_self()) << n;
    d.select("g0204it_enpitub");
    d.tap("g0203it_kezuri_enpitu_but");
    EXPECT_EQ(d.flag(sharpener), 5);
    EXPECT_FALSE(d.shown("g0203it_kezuri_enpitu"));
    EXPECT_EQ(d.box().item_exit("g0204it_enpitu2b"), -1);
    // The sharpened pencil comes about two seconds after the tap: still missing at 1.9 s, there by
    // 2.1 s. Until then the box has neither pencil.
    d.f.run(1.9);
    EXPECT_EQ(d.box().item_exit("g0204it_enpitu2b"), -1);
    d.f.run(0.2);
    EXPECT_TRUE(d.shown("g0203it_kezuri_enpitu"));
    EXPECT_TRUE(d.shown("g0203it_chara_kakusi"));
    // The sharpened pencil is all that remains: the switch, the lid and the old pencil were each
    // used up on the way.
    EXPECT_EQ(d.box().i_name, std::vector<std::string>{"g0204it_enpitu2b"});
}

}  // namespace
