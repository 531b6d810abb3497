// Stage 5, the garden and the little house, tap by tap on the real stage file: the counters of
// the dials and locks, the xylophone's tune and strike lock, the bowling lane, the house door,
// the kitchen objects, the launcher on the chimney and the folds of the paper plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common_object.hpp"
#include "game/flags/stage5.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage5;

// The garden and the little house.
struct garden : test::stage_fixture {
    // Every test and every table row builds its own garden, so the counters start from their
    // initial values and no held item carries over.
    garden() : stage_fixture({.stage = 5}) {}
};

// A counter's value after some taps, where the counter wraps and what its lock shows.
struct counter_case {
    const char* scene;
    const char* tapped;
    // An index for flag(), made of a group's base and the control's number, such as pin_dials + 1
    // for the first dial.
    int slot;
    int taps;
    int value;
};

TEST(stage5_counters, dials_wrap_to_0_and_locks_never_return_to_0) {
    // The rows sit on both sides of each wrap. A dial counts 0 to 10, so taps 10, 11 and 12 give
    // 10, 0 and 1. An origami button goes from 4 to 1 and a fireplace switch from 9 to 1; for
    // these, 0 is just the untouched state.
    const std::vector<counter_case> cases = {
        {"g0510sc_bowlingpin", "g0510it_button1_but", pin_dials + 1, 10, 10},
        {"g0510sc_bowlingpin", "g0510it_button2_but", pin_dials + 2, 11, 0},
        {"g0510sc_bowlingpin", "g0510it_button3_but", pin_dials + 3, 12, 1},
        {"g0503sc_ori", "g0503it_button_1", origami_buttons + 1, 4, 4},
        {"g0503sc_ori", "g0503it_button_2", origami_buttons + 2, 5, 1},
        {"g0516sc_danro", "g0516it_switch_1", fire_switches + 1, 9, 9},
        {"g0516sc_danro", "g0516it_switch_4", fire_switches + 4, 10, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        garden g;
        g.go(c.scene);
        g.taps(c.tapped, c.taps);
        g.settle();
        EXPECT_EQ(g.flag(c.slot), c.value);
    }
}

TEST(stage5_counters, the_dials_and_the_fireplace_show_their_values_and_open_on_their_codes) {
    garden g;
    g.go("g0510sc_bowlingpin");
    g.taps("g0510it_button1_but", 5);
    g.taps("g0510it_button2_but", 10);
    EXPECT_EQ(g.text_of("g0510it_button2_but"), "10");
    EXPECT_TRUE(g.shown("g0510it_futa"));
    // The third value completes the code 5, 10, 7. The lid was still there with two dials right,
    // and afterwards the dial buttons disappear with it.
    g.taps("g0510it_button3_but", 7);
    g.settle();
    EXPECT_FALSE(g.shown("g0510it_futa"));
    EXPECT_FALSE(g.shown("g0510it_button1_but"));

    g.go("g0516sc_danro");
    const int code[] = {7, 5, 3, 1};
    // Each switch counts up from 0 by one, so the number of taps is the digit itself. Names count
    // from 1 and the array from 0, hence k - 1.
    for (int k = 1; k <= 4; ++k) g.taps("g0516it_switch_" + std::to_string(k), code[k - 1]);
    g.settle();
    EXPECT_EQ(g.text_of("g0516it_text_2"), "5");
    EXPECT_FALSE(g.shown("g0516it_futa"));
    // The view of the fireplace in the room changes as well, not just the close-up.
    EXPECT_FALSE(g.shown("g0514it_danro"));
}

TEST(stage5_xylophone, the_tune_opens_the_lid_after_any_earlier_strikes) {
    garden g;
    g.give("g0506it_batch");
    g.go("g0506sc_mokkin");
    g.select("g0506it_batchb");
    // The flag keeps the last six keys as decimal digits. These fourteen strikes end in 5 4 7 3 5
    // 7, so it holds 547357, one key short of the tune.
    for (int k : {1, 8, 4, 7, 3, 5, 7, 3, 5, 4, 7, 3, 5, 7}) g.tap("g0506it_" + std::to_string(k));
    g.settle();
    EXPECT_TRUE(g.shown("g0506it_futa"));
    EXPECT_EQ(g.flag(tune), 547357);
    // Key 2 pushes out the oldest digit: 547357 becomes 473572, which opens the lid. The mallet is
    // used up by it.
    g.tap("g0506it_2");
    g.settle();
    EXPECT_EQ(g.flag(tune), 473572);
    EXPECT_FALSE(g.shown("g0506it_futa"));
    EXPECT_FALSE(g.held("g0506it_batchb"));
    // Leaving puts the key struck last back to rest.
    EXPECT_EQ(g.picture("g0506ch_2"), 3);
    // Picture 3 is still on key 2 after everything has settled; the arrow out of the scene is what
    // sets it back to 1.
    g.tap("g0506it_yajirusi");
    EXPECT_EQ(g.picture("g0506ch_2"), 1);
}

TEST(stage5_xylophone, strikes_need_the_mallet_and_the_lock_drops_fast_strikes) {
    garden g;
    g.give("g0506it_batch");
    g.go("g0506sc_mokkin");
    // The mallet is in the box here but not selected, so the strike leaves both the tune and the
    // last key at 0.
    g.tap("g0506it_4");
    EXPECT_EQ(g.flag(tune), 0);
    EXPECT_EQ(g.flag(last_key), 0);
    g.select("g0506it_batchb");
    g.tap("g0506it_4");
    // Read before settling, because the lock is released again once the strike has run out.
    EXPECT_EQ(g.flag(strike_lock), 1);
    // Straight into the handler, past the blocker: the strike lock alone drops it.
    g.m().ev5("g0506it_7");
    // If key 7 had been counted, the tune would read 47 and the last key 7.
    EXPECT_EQ(g.flag(tune), 4);
    EXPECT_EQ(g.flag(last_key), 4);
    g.settle();
    EXPECT_EQ(g.flag(strike_lock), 0);
}

TEST(stage5_bowling, the_ball_must_be_held_to_be_set_and_is_thrown_from_where_it_lies) {
    garden g;
    g.go("g0511sc_bowling");
    g.tap("g0511it_set_1");
    EXPECT_EQ(g.flag(ball), 0);
    g.tap("g0511it_boll");
    g.tap("g0511it_set_3");
    // While the ball lies in the lane the flag is the number of its place; 0 means not set and 4
    // means thrown.
    EXPECT_EQ(g.flag(ball), 3);
    EXPECT_EQ(g.picture("g0511ch_set_3"), 1);
    // With a ball already lying at place 3, a tap on place 1 throws it from 3 instead of moving
    // it. The pictures of place 3 and of the pins show that.
    g.tap("g0511it_set_1");
    g.settle();
    EXPECT_EQ(g.flag(ball), 4);
    EXPECT_EQ(g.picture("g0511ch_set_3"), 2);
    EXPECT_EQ(g.picture("g0511it_pin"), 3);
    EXPECT_FALSE(g.held("g0511it_bollb"));
    g.tap("g0511it_set_2");
    g.settle();
    EXPECT_EQ(g.flag(ball), 4);
    // After a throw the ball has left the box, so the reset must put it back into the scene for
    // the next try.
    g.tap("g0511it_reset");
    g.settle();
    EXPECT_EQ(g.flag(ball), 0);
    EXPECT_EQ(g.picture("g0511it_pin"), 4);
    EXPECT_TRUE(g.shown("g0511it_boll"));
}

TEST(stage5_bowling, resetting_a_set_ball_leaves_it_in_the_box) {
    garden g;
    g.go("g0511sc_bowling");
    g.tap("g0511it_boll");
    g.tap("g0511it_set_2");
    g.tap("g0511it_reset");
    g.settle();
    EXPECT_EQ(g.flag(ball), 0);
    // A ball that is set but not thrown still counts as held. Showing it in the scene too would
    // give the player two.
    EXPECT_TRUE(g.held("g0511it_bollb"));
    EXPECT_FALSE(g.shown("g0511it_boll"));
    EXPECT_EQ(g.picture("g0511ch_set_2"), 3);
}

TEST(stage5_house, the_door_locks_behind_the_player_until_opened_from_inside) {
    garden g;
    g.go("g0513sc_housekey");
    // Without the key the door flag is unset, and the tap leaves the player outside.
    g.tap("g0513sc_housekey");
    g.settle();
    EXPECT_EQ(g.m().disp_s_name, "g0513sc_housekey");

    g.give("g0513it_key2");
    g.go("g0512sc_house");
    g.select("g0513it_key2b");
    g.tap("g0512it_open");
    EXPECT_EQ(g.flag(door), 1);
    g.go("g0513sc_housekey");
    g.tap("g0513sc_housekey");
    EXPECT_EQ(g.m().disp_s_name, "g0514sc_room2");
    EXPECT_TRUE(g.f.logged("g0000so_door"));
    g.settle();
    EXPECT_EQ(g.message(), " The door is locked.");
    // This message is tapped away so that the next check sees one raised by the arrow, not the one
    // left from entering.
    g.tap("g0000et_mess");

    g.tap("g0514et_yajirusi_d");
    g.f.step();
    EXPECT_TRUE(g.shown("g0000et_mess"));  // at once, no delay
    EXPECT_EQ(g.message(), " The door is locked.\n Cannot go out.");
    g.tap("g0000et_mess");
    EXPECT_EQ(g.m().disp_s_name, "g0514sc_room2");

    g.go("g0517sc_house_af");
    // One switch does two jobs: it sets the door to 3, which lets the same arrow lead outside, and
    // starts the launcher at 1.
    g.tap("g0517it_switch");
    g.settle();
    EXPECT_EQ(g.flag(door), 3);
    EXPECT_EQ(g.flag(launcher), 1);
    EXPECT_FALSE(g.shown("g0517sc_housekey_af"));
    g.go("g0514sc_room2");
    g.tap("g0514et_yajirusi_d");
    EXPECT_EQ(g.m().disp_s_name, "g0512sc_house");
}

TEST(stage5_kitchen, objects_2_4_5_are_right_untouched_or_turned_four_times) {
    garden g;
    g.go("g0519sc_kitchin");
    g.taps("g0519it_obje_04", 4);
    EXPECT_EQ(g.picture("g0519it_obje_04"), 4);
    // Four turns bring the count back to 0, the same as untouched, although the picture is then
    // number 4. The solution is 2, 3 and 1 turns for objects 1, 3 and 6, and 0 for the others.
    EXPECT_EQ(g.flag(kitchen_turns + 4), 0);
    g.taps("g0519it_obje_01", 2);
    g.taps("g0519it_obje_03", 3);
    EXPECT_EQ(g.flag(kitchen_solved), 0);
    g.tap("g0519it_obje_06");
    EXPECT_EQ(g.flag(kitchen_solved), 1);
    EXPECT_FALSE(g.shown("g0519it_futa"));
    EXPECT_FALSE(g.shown("g0515it_futa"));
    EXPECT_EQ(g.text_of("g0519it_obje_05"), "OK");
    // Solved, the objects ignore taps.
    g.tap("g0519it_obje_06");
    EXPECT_EQ(g.flag(kitchen_turns + 6), 1);
}

TEST(stage5_launcher, the_frame_needs_the_band_and_a_flight_leaves_it_ready_again) {
    garden g;
    g.go("g0517sc_house_af");
    g.tap("g0517it_switch");
    g.give("g0503it_pachinko");
    g.give("g0512it_pachinko");
    g.give("g0508it_gum");
    g.give("g0509it_ori10");
    g.select("g0503it_pachinkob");
    g.tap("g0517it_pachinko");
    // The launcher climbs one step per part: 1 after the switch, 2 with the slingshot frame, 3
    // with the band, 4 with the plane.
    EXPECT_EQ(g.flag(launcher), 2);
    EXPECT_FALSE(g.held("g0503it_pachinkob"));
    // The strung slingshot does not fit on the frame.
    g.select("g0512it_pachinkob");
    g.m().ev5("g0517it_pachinko");
    EXPECT_EQ(g.flag(launcher), 2);
    EXPECT_TRUE(g.held("g0512it_pachinkob"));
    g.select("g0508it_gumb");
    g.tap("g0517it_pachinko2");
    EXPECT_EQ(g.flag(launcher), 3);
    g.select("g0509it_ori10b");
    g.tap("g0517it_hikouki");
    EXPECT_EQ(g.flag(launcher), 4);
    // The way down is hidden while the plane is loaded and comes back after the flight.
    EXPECT_FALSE(g.shown("g0517et_yajirusi_d"));

    g.tap("g0517it_syasitu1");
    // Firing falls back to 3, not to 1, so frame and band stay and just the plane has to be set
    // again.
    EXPECT_EQ(g.flag(launcher), 3);
    g.settle();
    EXPECT_TRUE(g.shown("g0517sc_miorosi2"));
    EXPECT_TRUE(g.shown("g0517et_yajirusi_d"));
    EXPECT_TRUE(g.shown("g0517it_hikouki"));
    g.tap("g0318it_hikouki_but");
    g.settle();
    EXPECT_EQ(g.m().disp_s_name, "g0509sc_hikouki");
    EXPECT_TRUE(g.shown("g0509it_ori10"));
    EXPECT_FALSE(g.shown("g0318sc_miorosi3"));
    // This test never folded the paper, so the count is set by hand to 9, the value after the
    // ninth fold, to let the plane be picked up again.
    g.m().ev_f[folds] = 9;
    g.m().ev5("g0509it_ori10");
    EXPECT_TRUE(g.held("g0509it_ori10b"));
}

struct fold_case {
    std::vector<int> folds;  // tapped in turn
    int made;                // slot 90 after them
};

TEST(stage5_folds, pairs_go_in_either_order_and_out_of_turn_folds_only_rustle) {
    // The pairs are 1 and 2, 4 and 5, 7 and 8; folds 3, 6 and 9 wait for the pair before them. In
    // 1, 2, 3, 4, 6 the last fold is refused because 5 is missing, so the slot stays at 4.
    const std::vector<fold_case> cases = {
        {{3}, 0},
        {{2, 1, 3}, 3},
        {{1, 4}, 1},
        {{1, 2, 3, 5, 4, 6, 8, 7, 9}, 9},
        {{1, 2, 3, 4, 6}, 4},
        {{1, 2, 3, 4, 5, 6, 7, 9}, 7},
        {{1, 2, 3, 4, 5, 6, 7, 8, 10}, 8},
    };
    for (auto& c : cases) {
        garden g;
        g.go("g0509sc_hikouki");
        for (int k : c.folds) g.tap("g0509it_ori" + std::to_string(k));
        EXPECT_EQ(g.flag(folds), c.made) << testing::PrintToString(c.folds);
        // A refused fold makes the paper sound too, so the sounds equal the taps, not the folds
        // made.
        EXPECT_EQ(g.f.count_logged("音名　g0000so_kami"), static_cast<int>(c.folds.size()));
        // The last row taps number 10 after fold 8, which must not hand over an unfinished plane.
        EXPECT_FALSE(g.held("g0509it_ori10b"));
    }
}

}  // namespace
