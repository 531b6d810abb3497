// Stage 6, the last room, on the real stage file: the return switch and the cards it asks for,
// the hole that only a small player fits through, cards taken twice, the size and the cards kept
// across a trip to the hope box room, and the final bottle that ends the game in any state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/flags/stage6.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage6;

using phases = std::array<int, 7>;

// The last room, with the kept stage-6 states given.
struct last_room : test::stage_fixture {
    // By default no card is taken, the phase is 0 and the progress is 10.
    explicit last_room(const phases& s6 = {}, int progress = 10)
        : stage_fixture({.stage = 6, .progress = progress, .s6_c = s6}) {}
};

// Builds the kept array: slots 0 to 5 hold 1 for a taken card and slot 6 the phase. Cards 1 and 2
// in phase 3 give 0, 1, 1, 0, 0, 0, 3. Card numbers must stay within 0 to 5, since the index is
// not checked and slot 6 is overwritten.
phases with_cards(std::vector<int> cards, int phase) {
    phases s{};
    for (int c : cards) s[static_cast<std::size_t>(c)] = 1;
    s[6] = phase;
    return s;
}

struct switch_case {
    const char* what;
    std::vector<int> cards;
    // The phase before the press: 0 at the start, 1 with the bridges gone, 2 small, 3 with the
    // switch pressed.
    int phase;
    bool frees_bottle;
};

TEST(stage6_return_switch, needs_cards_1_to_4_and_a_small_player_once) {
    const std::vector<switch_case> cases{
        {"cards 1 to 4, small", {1, 2, 3, 4}, 2, true},
        {"all six cards, small", {0, 1, 2, 3, 4, 5}, 2, true},
        {"cards 0 and 5 are not asked for", {1, 2, 3, 4, 5}, 2, true},
        {"card 1 missing", {0, 2, 3, 4, 5}, 2, false},
        {"card 4 missing", {1, 2, 3}, 2, false},
        {"already pressed", {1, 2, 3, 4}, 3, false},
        {"normal size, no bottle", {1, 2, 3, 4}, 0, false},
        {"bridges gone, not yet small", {1, 2, 3, 4}, 1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        last_room r{with_cards(c.cards, c.phase)};
        // Bottle 3 stands until the switch has been pressed, so from phase 3 on it is already gone
        // before the tap.
        bool bottle_there = c.phase < 3;
        ASSERT_EQ(r.active("g0603it_bin3"), bottle_there);
        // Jumps straight to the switch. Through the hole only a small player would arrive, and the
        // rows for phases 0 and 1 could not be tried.
        r.go("g0606sc_switch");
        r.tap("g0606it_return");
        r.settle();
        // Four lines are logged on every press, refused ones included, one for each card the
        // switch asks for.
        EXPECT_EQ(r.f.count_logged("最終カード "), 4);
        // The bottle is drawn in two views, and both must lose it together.
        EXPECT_EQ(r.active("g0603it_bin3"), bottle_there && !c.frees_bottle);
        EXPECT_EQ(r.active("g0604it_bin3"), bottle_there && !c.frees_bottle);
        EXPECT_EQ(r.m().s6_c[phase], c.frees_bottle ? switch_pressed : c.phase);
        EXPECT_EQ(r.active("g0000et_mess"), c.frees_bottle);
        if (c.frees_bottle) {
            EXPECT_EQ(r.message(), " I hear a sound from distance.");
        }
        EXPECT_EQ(r.m().s6_c, with_cards(c.cards, c.frees_bottle ? 3 : c.phase));  // the cards stay as they were
    }
}

struct glimpse_moment {
    double at;  // seconds after the tap on bottle 1
    // The glimpses are g0603sc_hopebox and g0603sc_start; the bridges drawn in them are
    // g0104it_bridge and g0603it_bridge.
    bool room_glimpse, room_bridge, start_glimpse, start_bridge;
};

// Bottle 1's two glimpses: the hope box room's bridge vanishes, then the start's.
TEST(stage6_bottle_1, shows_the_bridges_vanish_one_after_the_other) {
    // The moments fall between the changes: the room's glimpse opens before 1.0 and loses its
    // bridge before 1.8. At 2.55 both glimpses are up, since the second opens before the first
    // closes. The start's bridge is gone by 3.2 and everything is closed by 4.0.
    const std::vector<glimpse_moment> moments{
        {0.7, false, true, false, true},   {1.0, true, true, false, true},  {1.8, true, false, false, true},
        {2.55, true, false, true, true},   {2.7, false, false, true, true}, {3.2, false, false, true, false},
        {4.0, false, false, false, false},
    };
    last_room r;
    r.go("g0603sc_bin");
    r.tap("g0603it_bin1");
    // The kept phase and the bridges of the real views change with the tap itself; just the
    // glimpses play out over time.
    EXPECT_EQ(r.m().s6_c[phase], bridges_gone);
    for (auto* gone : {"g0603it_bin1", "g0604it_bin1", "g0602it_bridge", "g0605it_bridge"})
        EXPECT_FALSE(r.active(gone)) << gone;
    EXPECT_TRUE(r.active("g0603it_bin2")) << "bottle 2 now stands in front";
    double now = 0;
    for (auto& m : moments) {
        SCOPED_TRACE(m.at);
        // run takes a span, not a point in time, so from 0.7 to 1.0 it advances 0.3 seconds. The
        // moments must therefore be listed in rising order.
        r.f.run(m.at - now);
        now = m.at;
        EXPECT_EQ(r.active("g0603sc_hopebox"), m.room_glimpse);
        EXPECT_EQ(r.active("g0104it_bridge"), m.room_bridge);
        EXPECT_EQ(r.active("g0603sc_start"), m.start_glimpse);
        EXPECT_EQ(r.active("g0603it_bridge"), m.start_bridge);
    }
}

TEST(stage6_hole, lets_only_a_small_player_through) {
    // This loop variable hides the slot constant of the same name, which is why the last check
    // spells out game::stage6::phase.
    for (int phase = 0; phase <= 4; ++phase) {
        SCOPED_TRACE(phase);
        last_room r{with_cards({}, phase)};
        r.go("g0605sc_naibu");
        r.tap("g0605ch_ana");
        bool small = phase == 2 || phase == 3;
        if (small) {
            r.settle();
            EXPECT_EQ(r.m().disp_s_name, "g0606sc_switch");
            EXPECT_FALSE(r.active("g0000et_mess"));
        } else {
            // One step is enough for the refusal, while the way through the hole needs time to
            // settle.
            r.f.step();
            EXPECT_TRUE(r.active("g0000et_mess")) << "the refusal shows at once";
            EXPECT_EQ(r.message(), " The hole is too small to get into.");
            EXPECT_EQ(r.m().disp_s_name, "g0605sc_naibu");
        }
        EXPECT_EQ(r.m().s6_c[game::stage6::phase], phase);
    }
}

TEST(stage6_cards, a_card_marks_only_its_own_slot_and_stays_taken) {
    last_room r;
    r.go("g0310sc_nagasi");
    r.tap("g0600it_card_2");
    EXPECT_FALSE(r.active("g0600it_card_2"));
    // c_num is one less than the number of cards: -1 for none, 0 for the first, 3 for four.
    EXPECT_EQ(r.box().c_num, 0);
    // The card is hidden by now, so the event is called directly.
    r.m().ev6("g0600it_card_2");  // a second tap on the same card
    EXPECT_EQ(r.m().s6_c, with_cards({2}, 0));
    EXPECT_EQ(r.box().c_num, 0) << "the event alone counts no card";
}

TEST(stage6_cards, the_fifth_of_them_turns_into_the_key) {
    last_room r{with_cards({1, 2, 3, 4}, 3)};
    EXPECT_EQ(r.box().c_num, 3) << "the cards taken on an earlier visit are lit again";
    r.go("g0603sc_bin");
    // Bottle 4 must go first to uncover the card.
    r.tap("g0603it_bin4");  // card 5 lies behind bottle 4
    r.tap("g0600it_card_5");
    // The progress rises from 10 to 11 with the tap, before the cards have turned into the key.
    EXPECT_EQ(r.m().pr_f, 11);
    r.f.run(2);
    // The cards leave the box when the key arrives, so the count is back at none.
    EXPECT_EQ(r.box().c_num, -1);
    auto& held = r.box().i_name;
    EXPECT_NE(std::find(held.begin(), held.end(), "g0000it_keyb"), held.end());
}

// Leaving the last room small, with a card, for the hope box room and coming back.
TEST(stage6_kept_states, survive_a_trip_to_the_hope_box_room_and_rebuild_the_views) {
    last_room r;
    r.go("g0603sc_bin");
    r.tap("g0603it_bin1");
    r.tap("g0603it_bin2");
    r.settle();
    r.go("g0209sc_tanasita");
    r.tap("g0600it_card_1");
    // Stops here if bottles 1 and 2 and the card did not give phase 2 with card 1, as the rest of
    // the trip builds on that.
    ASSERT_EQ(r.f.kept().s6_c, with_cards({1}, 2));

    // The same fixture loads another stage, so the kept states are all that links the two rooms.
    r.f.load("scenes01_01", 1);
    r.f.run(0.5);
    EXPECT_EQ(r.f.kept().s6_c, with_cards({1}, 2));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FALSE(r.active("g0104it_bridge0" + std::to_string(k))) << k;
        EXPECT_FALSE(r.active("g0110it_bridge0" + std::to_string(k))) << k;
    }
    EXPECT_TRUE(r.active("g0104ch_hopebox_s"));
    EXPECT_FALSE(r.active("g0104ch_hopebox"));
    EXPECT_EQ(r.box().c_num, 0) << "the stage-6 card is counted in the hope box room too";

    r.f.load("scenes06_01", 6);
    r.f.run(0.5);
    // Nothing is tapped after the return, so these absences come from the kept states alone: drunk
    // bottles, bridges, the pictures for normal size and the taken card.
    for (auto* gone : {"g0603it_bin1", "g0604it_bin1", "g0603it_bin2", "g0604it_bin2", "g0602it_bridge",
                       "g0605it_bridge", "g0603ch_chara", "g0604ch_obje", "g0602ch_start", "g0600it_card_1"})
        EXPECT_FALSE(r.active(gone)) << gone;
    for (auto* there : {"g0603it_bin3", "g0604it_bin3", "g0603it_bin4", "g0603ch_chara_s", "g0604ch_obje_s",
                        "g0602ch_start_s", "g0600it_card_0", "g0600it_card_2"})
        EXPECT_TRUE(r.active(there)) << there;
    // Coming back must not count the same card a second time.
    EXPECT_EQ(r.box().c_num, 0);
    r.go("g0605sc_naibu");
    r.tap("g0605ch_ana");
    r.settle();
    EXPECT_EQ(r.m().disp_s_name, "g0606sc_switch") << "still small enough for the hole";
}

// In the hope box room the bridges are gone from bottle 1 until bottle 4, and the room's furniture
// is drawn bigger while the player is even smaller.
TEST(stage6_kept_states, steer_the_hope_box_room_phase_by_phase) {
    for (int phase = 0; phase <= 4; ++phase) {
        SCOPED_TRACE(phase);
        test::game_fixture f;
        f.kept().pr_fs = 10;
        // The states are filled in before the load, so that the room is set up from them.
        f.kept().s6_c = with_cards({}, phase);
        f.load("scenes01_01", 1);
        f.run(0.5);
        // Bridges and size do not change together: in phase 1 the bridges are gone but the player
        // is not yet small.
        bool bridges = phase == 0 || phase == 4;
        bool small = phase == 2 || phase == 3;
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(f.obj("g0104it_bridge0" + std::to_string(k)).active_self(), bridges) << k;
            EXPECT_EQ(f.obj("g0110it_bridge0" + std::to_string(k)).active_self(), bridges) << k;
        }
        EXPECT_TRUE(f.obj("g0104it_bridge05").active_self()) << "the fifth bridge is not the bottles' business";
        EXPECT_EQ(f.obj("g0104ch_hopebox_s").active_self(), small);
        EXPECT_EQ(f.obj("g0104ch_hopebox").active_self(), !small);
    }
}

// Bottle 4 drunk in the last room is what brings them back.
TEST(stage6_kept_states, bottle_4_brings_the_bridges_back_in_the_hope_box_room) {
    last_room r{with_cards({1, 2, 3, 4}, 3)};
    r.go("g0603sc_bin");
    r.tap("g0603it_bin4");
    r.settle();
    EXPECT_EQ(r.f.kept().s6_c[phase], normal_size);
    r.f.load("scenes01_01", 1);
    r.f.run(0.5);
    // The loop runs to 5 here because the fifth bridge stays in every phase.
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(r.active("g0104it_bridge0" + std::to_string(k))) << k;
    EXPECT_TRUE(r.active("g0104ch_hopebox"));
    EXPECT_FALSE(r.active("g0104ch_hopebox_s"));
}

TEST(stage6_kept_states, the_title_forgets_them) {
    // Starts with both cards and a phase set, so that clearing one kind of slot alone would fail.
    last_room r{with_cards({0, 1, 2}, 2)};
    r.f.load("scenes00_01", 0);
    r.f.run(0.5);
    EXPECT_EQ(r.f.kept().s6_c, phases{});
}

TEST(stage6_final_bottle, starts_the_ending_whatever_stage_6_holds) {
    // An untouched array, one in the middle of the stage and one with every card taken; each must
    // start the ending and come out unchanged.
    for (const phases& s6 : {phases{}, with_cards({1, 2, 3, 4}, 2), with_cards({0, 1, 2, 3, 4, 5}, 4)}) {
        test::game_fixture f;
        f.kept().pr_fs = 12;
        f.kept().s6_c = s6;
        f.load("scenes01_01", 1);
        f.run(0.5);
        f.controller().ev6("g0110it_bin");
        EXPECT_TRUE(f.logged("エンディング！"));
        EXPECT_TRUE(f.obj("g0100et_ending_mess").active_self());
        EXPECT_EQ(f.kept().s6_c, s6) << "the ending reads no stage-6 state";
    }
}

}  // namespace
