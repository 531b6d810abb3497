// Stage 4, the floor, tap by tap on the real stage file: the fruit lock's cycle and its card, the
// robot vacuum's code lid, battery and start switch, the outlet's order, the cleaner's switch
// without power, the figures on the dustpan and the pump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common_object.hpp"
#include "game/flags/stage4.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage4;

// The floor.
struct floor_stage : test::stage_fixture {
    // Language 2 is the English one and progress 0 a fresh game, so a test names only the value it
    // varies.
    explicit floor_stage(int language = 2, int progress = 0)
        : stage_fixture({.stage = 4, .language = language, .progress = progress}) {}
    // The digits are the text of the lid object itself, so the object read here is also the one
    // tapped to open the compartment.
    std::string lid_text() { return text_of("g0416it_futa1"); }
    // Every tap waits for the screen to answer first.
    void tap(const std::string& name, int times = 1) { taps(name, times); }
};

// Each case builds its own fixture, because language and progress are fixed when the stage is
// constructed and can't be switched afterwards.
TEST(stage4_start, the_compass_letters_show_in_english_only_and_the_cards_go_once_taken) {
    struct language_case {
        int lang;
        bool letters;
    };
    for (auto c : std::vector<language_case>{{1, false}, {2, true}, {3, false}}) {
        floor_stage s(c.lang);
        EXPECT_EQ(s.active("g0415it_houi"), c.letters) << c.lang;
        EXPECT_EQ(s.m().disp_s_name, "g0401sc_yuka");
    }
    // These are the two sides of the limit: at 6 the five cards are still active, at 7 they are
    // gone.
    for (int progress : {6, 7}) {
        floor_stage s(2, progress);
        for (auto* card : {"g0413it_card", "g0407it_card", "g0403it_card", "g0412it_card", "g0414it_card"})
            EXPECT_EQ(s.active(card), progress <= 6) << card << " at " << progress;
    }
}

// The slots fruit_lock + 1 to + 4 hold the fruit on each button, while fruit_lock itself turns 1
// once the combination is complete.
TEST(stage4_fruit_lock, buttons_cycle_through_three_fruits_and_1_2_3_1_frees_the_card) {
    floor_stage s;
    s.go("g0403sc_konsento");
    // Four taps take the fourth button through a full cycle and on to 1, which is the value the
    // combination needs there. The taps further down therefore only have to set buttons 1 to 3.
    for (int fruit : {1, 2, 3, 1}) {
        s.tap("g0404it_button4");
        EXPECT_EQ(s.flag(fruit_lock + 4), fruit);
        EXPECT_EQ(s.picture("g0404it_button4"), fruit);
    }
    // Before the lock opens the card stays where it is and no card is counted.
    s.tap("g0404it_fruitsfuta");
    // The event is raised directly, so the check covers the event's own rule and does not depend
    // on whether a finger could reach the card. The count of -1 means no card yet; the first one
    // makes it 0.
    s.m().ev4("g0404it_card");
    EXPECT_EQ(s.box().c_num, -1);
    s.tap("g0404it_button1");
    s.tap("g0404it_button2", 2);
    s.tap("g0404it_button3", 3);
    EXPECT_EQ(s.flag(fruit_lock), 1);
    EXPECT_FALSE(s.shown("g0404it_fruitsfuta"));
    EXPECT_FALSE(s.shown("g0403it_fruitsfuta"));
    auto tint = s.f.obj("g0404it_card").image()->tint;
    EXPECT_EQ(tint.r, 1);
    EXPECT_EQ(tint.a, 1);
    s.tap("g0404it_card");
    EXPECT_EQ(s.box().c_num, 0);
    EXPECT_EQ(s.f.obj("g0404it_card").world_position().x, -400);  // parked out of view
}

// A digit lives in robot_code plus its button number. The dashes last only until the first press,
// after which untouched digits read as 0, so one press on the first button gives 1000.
TEST(stage4_code_lid, digits_wrap_after_ten_presses_and_the_lid_shows_all_four) {
    floor_stage s;
    s.go("g0416sc_lumbakakudai");
    EXPECT_EQ(s.lid_text(), "----");
    s.tap("g0416it_button1");
    EXPECT_EQ(s.lid_text(), "1000");
    EXPECT_FALSE(s.shown("g0416it_button1"));  // the button blinks
    s.f.run(0.1);
    EXPECT_TRUE(s.shown("g0416it_button1"));
    // Nine more presses make ten in all, so the digit passes 9 and returns to 0.
    s.tap("g0416it_button1", 9);
    EXPECT_EQ(s.flag(robot_code + 1), 0);
    EXPECT_EQ(s.lid_text(), "0000");
    s.tap("g0416it_button2");
    EXPECT_EQ(s.lid_text(), "0100");
}

// Reaching the code sets robot_code to 1, and that slot stays set when the digits move on. The lid
// asks for this slot and not for the digits on show.
TEST(stage4_code_lid, opens_only_once_4793_was_set_even_if_turned_further) {
    floor_stage s;
    s.go("g0416sc_lumbakakudai");
    s.tap("g0416it_futa1");
    EXPECT_TRUE(s.shown("g0416it_futa1"));
    // Every digit starts at 0, so the number of taps on a button equals its digit: 4, 7, 9 and 3.
    s.tap("g0416it_button1", 4);
    s.tap("g0416it_button2", 7);
    s.tap("g0416it_button3", 9);
    s.tap("g0416it_button4", 3);
    EXPECT_EQ(s.flag(robot_code), 1);
    EXPECT_EQ(s.lid_text(), "PUSH");
    // One press too many replaces PUSH by 4794, yet the lid must still open on the next tap.
    s.tap("g0416it_button4");
    EXPECT_EQ(s.lid_text(), "4794");
    EXPECT_EQ(s.flag(robot_code), 1);
    s.tap("g0416it_futa1");
    EXPECT_FALSE(s.shown("g0416it_futa1"));
    // Leaving closes the lid; one tap opens it again.
    s.tap("g0416et_yajirusi_d");
    s.go("g0416sc_lumbakakudai");
    EXPECT_TRUE(s.shown("g0416it_futa1"));
    s.tap("g0416it_futa1");
    EXPECT_FALSE(s.shown("g0416it_futa1"));
}

// With nothing to insert, a tap on the compartment closes its lid with a single ring and leaves
// robot_battery at 0. The lid must therefore be opened again before the battery goes in.
TEST(stage4_robot, the_empty_battery_compartment_shuts_its_lid_again) {
    floor_stage s;
    s.go("g0416sc_lumbakakudai");
    s.tap("g0416it_futa2");
    EXPECT_FALSE(s.shown("g0416it_futa2"));
    s.tap("g0416it_battery");
    EXPECT_TRUE(s.shown("g0416it_futa2"));
    EXPECT_EQ(s.sounds("g0000so_item_use2"), 1);
    EXPECT_EQ(s.flag(robot_battery), 0);
    // The start switch stays under its cover until the battery is in.
    s.tap("g0416it_futa2");
    s.give("g0405it_battery");
    s.select("g0405it_batteryb");
    s.tap("g0416it_battery");
    EXPECT_EQ(s.flag(robot_battery), 1);
    EXPECT_FALSE(s.held("g0405it_batteryb"));
    EXPECT_FALSE(s.shown("g0416it_switch1"));
}

// Slot values 0 and 1 both mean the cup is still in, so they share one outcome: the robot's scene,
// then back to the close-up. Only 2 leads on to a new scene.
TEST(stage4_robot, the_start_switch_shudders_with_the_cup_in_and_drives_off_with_it_out) {
    struct start_case {
        int robot;  // slot 60
        const char* first_scene;
        const char* after_3_s;
    };
    for (auto c : std::vector<start_case>{{0, "g0406sc_lumba", "g0416sc_lumbakakudai"},
                                          {1, "g0406sc_lumba", "g0416sc_lumbakakudai"},
                                          {2, "g0418sc_lumbaido", "g0414sc_isuasi"}}) {
        floor_stage s;
        // The state is written straight into the slots to skip the puzzles before it. Inserting
        // the battery would also have hidden the switch's cover, so that is done by hand below.
        s.flag(robot_battery) = 1;
        s.flag(robot) = c.robot;
        s.go("g0416sc_lumbakakudai");
        s.m().unvis1("g0416it_switch1");
        s.tap("g0416it_switch2");
        EXPECT_EQ(s.m().disp_s_name, c.first_scene) << c.robot;
        EXPECT_FALSE(s.active("g0416it_switch2"));
        // Just past the three seconds, when the scene must have changed. The switch is inactive
        // from the tap on and is checked again only after things settle.
        s.f.run(3.1);
        EXPECT_EQ(s.m().disp_s_name, c.after_3_s) << c.robot;
        s.settle();
        EXPECT_TRUE(s.active("g0416it_switch2"));
        EXPECT_EQ(s.sounds("g0000so_soujiki_01S"), 1);
    }
}

// The robot slot goes from 0 to 1 when the handle is unscrewed and to 2 when the cup comes out.
// Sliding the cover alone is not enough: the first tap on the cup leaves it at 0.
TEST(stage4_robot, the_cup_needs_the_cover_slid_and_the_handle_unscrewed) {
    floor_stage s;
    s.go("g0406sc_lumba");
    s.tap("g0406it_cup_kakusi_but");
    EXPECT_EQ(s.flag(cup_cover), 1);
    s.tap("g0406it_cup");
    EXPECT_EQ(s.flag(robot), 0);
    s.tap("g0406it_totte_but");  // bare hands cannot turn the screws
    EXPECT_EQ(s.flag(robot), 0);
    s.give("g0410it_driver");
    s.select("g0410it_driverb");
    s.tap("g0406it_totte_but");
    EXPECT_EQ(s.flag(robot), 1);
    EXPECT_FALSE(s.held("g0410it_driverb"));
    s.tap("g0406it_cup");
    EXPECT_EQ(s.flag(robot), 2);
    EXPECT_FALSE(s.shown("g0406it_cup"));
    s.tap("g0406et_yajirusi");
    EXPECT_FALSE(s.active("g0406ch_cup_in"));
}

// The power slot records the progress: 1 for the connector, 2 for the tape, 3 for the plug. The
// tape needs the connector in place, and the plug needs both the tape and light_taken.
TEST(stage4_outlet, connector_then_tape_then_with_the_light_taken_the_plug) {
    floor_stage s;
    s.go("g0403sc_konsento");
    // The tape is refused on the bare outlet and stays in the box.
    s.give("g0416it_tape");
    s.select("g0416it_tapeb");
    s.tap("g0403it_konsent1");
    EXPECT_EQ(s.flag(power), 0);
    EXPECT_TRUE(s.held("g0416it_tapeb"));
    // The connector is taken whatever the outlet holds.
    s.flag(power) = 2;
    s.give("g0413it_conect");
    s.select("g0413it_conectb");
    s.tap("g0403it_konsent1");
    EXPECT_EQ(s.flag(power), 1);
    EXPECT_EQ(s.picture("g0403it_konsent1"), 1);
    EXPECT_FALSE(s.held("g0413it_conectb"));
    s.select("g0416it_tapeb");
    s.tap("g0403it_konsent1");
    EXPECT_EQ(s.flag(power), 2);
    EXPECT_EQ(s.picture("g0403it_konsent1"), 2);
    // Without the light taken the plug does not come in.
    s.tap("g0403it_konsent1");
    EXPECT_EQ(s.flag(power), 2);
    s.tap("g0403it_light");
    EXPECT_EQ(s.flag(light_taken), 1);
    EXPECT_TRUE(s.held("g0403it_lightb"));
    s.tap("g0403it_konsent1");
    EXPECT_EQ(s.flag(power), 3);
    EXPECT_FALSE(s.active("g0403it_konsent1"));
    EXPECT_FALSE(s.active("g0402it_konsent"));
}

// The value 3 is left out because it is the one that makes the cleaner run. For the others the
// picture goes to 1 on the tap and is 2 again within a quarter of a second, with the slot
// unchanged.
TEST(stage4_cleaner, the_switch_without_power_flips_and_flips_back) {
    for (int power : {0, 1, 2, 4, 5}) {
        floor_stage s;
        s.flag(power) = power;
        s.go("g0408sc_kaiga");
        s.tap("g0408it_switch");
        EXPECT_EQ(s.picture("g0408it_switch"), 1) << power;
        s.f.run(0.25);
        EXPECT_EQ(s.picture("g0408it_switch"), 2) << power;
        EXPECT_EQ(s.flag(power), power);
        EXPECT_TRUE(s.active("g0408it_switch"));
    }
}

// Power moves from 3 to 4 when the switch is tapped, and to 5 when the player takes the down arrow
// while the cleaner runs. The arrow then leads into the suction scene, and settling carries the
// player on inside the cleaner.
TEST(stage4_cleaner, with_power_it_runs_and_sucks_the_player_in) {
    floor_stage s;
    s.flag(power) = 3;
    s.go("g0408sc_kaiga");
    s.tap("g0408it_switch");
    EXPECT_EQ(s.flag(power), 4);
    s.tap("g0408et_yajirusi_d");
    EXPECT_EQ(s.flag(power), 5);
    EXPECT_EQ(s.m().disp_s_name, "g0409sc_soujiki");
    for (auto* gone : {"g0409et_yajirusi_d", "g0409it_kaiga_but", "g0409it_soujiki", "g0409ch_temae"})
        EXPECT_FALSE(s.active(gone)) << gone;
    s.settle();
    EXPECT_EQ(s.m().disp_s_name, "g0410sc_soujikinaibu");
    // The lid unscrewed, the cleaner's scenes are as before; the screwdriver stays.
    s.give("g0410it_driver");
    s.select("g0410it_driverb");
    s.tap("g0410it_futa_but");
    EXPECT_TRUE(s.held("g0410it_driverb"));
    for (auto* back : {"g0408it_switch", "g0409et_yajirusi_d", "g0409it_kaiga_but", "g0409ch_temae"})
        EXPECT_TRUE(s.active(back)) << back;
    EXPECT_FALSE(s.active("g0409it_soujiki"));
}

// The slot figures plus the stand's number holds the figure standing there, 0 for none, and
// picture 5 is the empty stand. A tap on a full stand only empties it, so swapping figure 1 for
// figure 3 takes two taps.
TEST(stage4_dustpan, a_full_stand_gives_its_figure_back_before_taking_the_selected_one) {
    floor_stage s;
    s.go("g0412sc_chiritori");
    for (int n = 1; n <= 4; ++n) s.give("g0412it_figur_g" + std::to_string(n));
    s.select("g0412it_figur_g1b");
    s.tap("g0412it_figur1");
    EXPECT_EQ(s.flag(figures + 1), 1);
    EXPECT_EQ(s.picture("g0412it_figur1"), 1);
    s.select("g0412it_figur_g3b");
    s.tap("g0412it_figur1");
    EXPECT_EQ(s.flag(figures + 1), 0);
    EXPECT_EQ(s.picture("g0412it_figur1"), 5);
    EXPECT_TRUE(s.held("g0412it_figur_g1b"));
    EXPECT_TRUE(s.held("g0412it_figur_g3b"));
    s.select("g0412it_figur_g3b");
    s.tap("g0412it_figur1");
    EXPECT_EQ(s.flag(figures + 1), 3);
    EXPECT_FALSE(s.held("g0412it_figur_g3b"));
}

TEST(stage4_dustpan, once_solved_the_stands_ignore_taps) {
    floor_stage s;
    s.go("g0412sc_chiritori");
    for (int n = 1; n <= 4; ++n) s.give("g0412it_figur_g" + std::to_string(n));
    // The entry at k - 1 is the figure for stand k: figure 3 on stand 1, 1 on 2, 2 on 3 and 4 on
    // 4.
    const std::vector<int> order{3, 1, 2, 4};
    for (int k = 1; k <= 4; ++k) {
        s.select("g0412it_figur_g" + std::to_string(order[static_cast<std::size_t>(k - 1)]) + "b");
        s.tap("g0412it_figur" + std::to_string(k));
    }
    EXPECT_EQ(s.flag(figures), 1);
    EXPECT_FALSE(s.shown("g0412it_futa"));
    s.tap("g0412it_figur2");
    // Stand 2 still holds figure 1. Before the solution this tap would have returned it to the
    // box.
    EXPECT_EQ(s.flag(figures + 2), 1);
    EXPECT_FALSE(s.held("g0412it_figur_g1b"));
}

TEST(stage4_bucket, the_pump_blinks_every_time_and_wets_only_the_joined_brush) {
    // An icon's name is its item's name plus one more b. The joined brush is the item
    // g0405it_brushab, so its icon ends in two, whereas g0402it_brushab is merely the icon of the
    // unjoined brush.
    struct pump_case {
        const char* given;     // item name, or empty for nothing selected
        const char* selected;  // its icon
        bool wetted;
    };
    for (auto c : std::vector<pump_case>{{"", "", false},
                                         {"g0402it_brusha", "g0402it_brushab", false},
                                         {"g0405it_brushab", "g0405it_brushabb", true}}) {
        floor_stage s;
        s.go("g0405sc_baketu");
        if (*c.given) {
            s.give(c.given);
            s.select(c.selected);
        }
        s.tap("g0405it_pomp");
        EXPECT_FALSE(s.shown("g0405it_pomp")) << c.selected;
        s.f.run(0.5);
        s.settle();
        EXPECT_TRUE(s.shown("g0405it_pomp")) << c.selected;
        EXPECT_EQ(s.held("g0405it_brushawab"), c.wetted) << c.selected;
        if (*c.given) {
            // Wetting is an exchange: the joined brush leaves the box as the wet one enters, while
            // a brush that stays dry is kept.
            EXPECT_EQ(s.held(c.selected), !c.wetted) << c.selected;
        }
    }
}

// The bucket slot counts the steps: 1 with the handle on, 2 tipped over, 3 after the first scrub.
// The second scrub removes the bucket object and uses up the brush, after which the battery can be
// picked up.
TEST(stage4_bucket, handle_tip_scrub_scrub_uncovers_the_battery) {
    floor_stage s;
    s.go("g0405sc_baketu");
    s.tap("g0405it_baketu");  // too heavy without a handle
    EXPECT_EQ(s.flag(bucket), 0);
    s.give("g0413it_totte");
    s.select("g0413it_totteb");
    s.tap("g0405it_totte");
    EXPECT_EQ(s.flag(bucket), 1);
    s.tap("g0405it_baketu");
    EXPECT_EQ(s.flag(bucket), 2);
    EXPECT_EQ(s.picture("g0405it_baketu"), 1);
    s.tap("g0405it_baketu");  // the spill wants the wet brush
    EXPECT_EQ(s.flag(bucket), 2);
    s.give("g0405it_brushawa");
    s.select("g0405it_brushawab");
    s.tap("g0405it_baketu");
    EXPECT_EQ(s.flag(bucket), 3);
    // The brush is still selected from the first scrub, so a plain tap is enough for the second.
    s.tap("g0405it_baketu");
    EXPECT_FALSE(s.shown("g0405it_baketu"));
    EXPECT_FALSE(s.held("g0405it_brushawab"));
    EXPECT_TRUE(s.shown("g0405ch_tachi"));
    s.tap("g0405it_battery");
    EXPECT_TRUE(s.held("g0405it_batteryb"));
}

}  // namespace
