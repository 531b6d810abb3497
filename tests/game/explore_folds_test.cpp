// The search's folds, on the real stages: two wrong settings of a lock read as one state while
// the exact key tells them apart, and the one action the search adds sets the lock right by
// taps, as the stage's own rules take them. A typed number and a tune fold as far as what
// follows cannot tell them apart. A view opened and closed within one action gives the state
// back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "explore_folds.hpp"
#include "explore_state.hpp"
#include "explore_views.hpp"
#include "game/flags/stage2.hpp"
#include "game/flags/stage3.hpp"
#include "game/flags/stage4.hpp"
#include "game/flags/stage5.hpp"
#include "stage_fixture.hpp"

namespace {

struct lock_case {
    int stage;
    const char* scene;
    std::vector<int> slots;
    std::vector<int> wrong;
    std::vector<int> other_wrong;
    std::function<void(test::stage_fixture&)> set_up;  // what must happen before the dials reach
    std::function<bool(test::stage_fixture&)> open;
};

void set(test::stage_fixture& s, const std::vector<int>& slots, const std::vector<int>& values) {
    for (std::size_t i = 0; i < slots.size(); ++i) s.flag(slots[i]) = values[i];
}

// Runs the taps of a play-script action, waiting as it does.
void run_action(test::stage_fixture& s, const std::string& action) {
    std::istringstream lines(action);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("tap ")) s.tap(line.substr(4));
        if (line.starts_with("tap-now ")) s.f.tap(line.substr(8));
        if (line.starts_with("wait ")) s.f.run(std::stod(line.substr(5)));
        if (line == "settle") s.settle();
    }
}

std::vector<int> run_of(int first, int n) {
    std::vector<int> slots;
    for (int k = 0; k < n; ++k) slots.push_back(first + k);
    return slots;
}

auto hidden(const char* name) {
    return [name](test::stage_fixture& s) { return !s.active(name); };
}
auto nothing_first = [](test::stage_fixture&) {};

TEST(explore_folds, a_lock_set_wrong_reads_as_one_state_and_its_action_sets_it_right) {
    using namespace game;
    const std::vector<lock_case> cases = {
        {2,
         "g0214sc_hikidasi",
         run_of(stage2::levers + 1, 3),
         {0, 0, 0},
         {3, 1, 4},
         [](test::stage_fixture& s) { s.f.obj("g0214it_lever_2_but").set_active(false); },
         hidden("g0214it_hikidasi")},
        {2,
         "g0208sc_obje",
         run_of(stage2::objet + 1, 4),
         {0, 0, 0, 0},
         {1, 1, 0, 1},
         [](test::stage_fixture& s) {
             s.flag(stage2::objet) = 1;
             s.f.obj("g0208it_obje_2d").set_active(false);
         },
         hidden("g0208it_obje_futa")},
        {3,
         "g0306sc_colorbox",
         run_of(stage3::colour_button + 1, 4),
         {0, 0, 0, 0},
         {4, 3, 1, 2},
         nothing_first,
         hidden("g0306it_push")},
        {4,
         "g0403sc_konsento",
         run_of(stage4::fruit_lock + 1, 4),
         {0, 0, 0, 0},
         {2, 3, 1, 2},
         nothing_first,
         hidden("g0404it_fruitsfuta")},
        {4,
         "g0407sc_colorbox",
         run_of(stage4::colour_box + 1, 5),
         {0, 0, 0, 0, 0},
         {2, 7, 4, 1, 3},
         nothing_first,
         hidden("g0407it_futa")},
        {4,
         "g0416sc_lumbakakudai",
         run_of(stage4::robot_code + 1, 4),
         {0, 0, 0, 0},
         {5, 8, 0, 4},
         nothing_first,
         [](test::stage_fixture& s) { return s.flag(stage4::robot_code) == 1; }},
        {5,
         "g0503sc_ori",
         run_of(stage5::origami_buttons + 1, 4),
         {0, 0, 0, 0},
         {2, 1, 3, 4},
         nothing_first,
         hidden("g0503it_futa")},
        {5,
         "g0510sc_bowlingpin",
         run_of(stage5::pin_dials + 1, 3),
         {0, 0, 0},
         {6, 9, 8},
         nothing_first,
         hidden("g0510it_futa")},
        {5,
         "g0516sc_danro",
         run_of(stage5::fire_switches + 1, 4),
         {0, 0, 0, 0},
         {8, 6, 4, 2},
         nothing_first,
         hidden("g0516it_futa")},
        {5,
         "g0519sc_kitchin",
         run_of(stage5::kitchen_turns + 1, 6),
         {0, 0, 0, 0, 0, 0},
         {3, 1, 0, 0, 0, 1},
         nothing_first,
         hidden("g0519it_futa")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        test::stage_fixture s({.stage = c.stage});
        c.set_up(s);
        s.go(c.scene);
        set(s, c.slots, c.wrong);
        auto f = app::folds_in(c.stage, s.f.w());
        auto folded = app::state_key(s.f.w(), &f);
        auto exact = app::state_key(s.f.w(), nullptr);
        set(s, c.slots, c.other_wrong);
        EXPECT_EQ(app::state_key(s.f.w(), &f), folded);
        EXPECT_NE(app::state_key(s.f.w(), nullptr), exact);

        auto actions = app::setting_actions(f, s.m().ev_f, app::reachable_taps(s.f.w()));
        ASSERT_EQ(actions.size(), 1u);
        run_action(s, actions[0]);
        EXPECT_TRUE(c.open(s));
        EXPECT_TRUE(app::setting_actions(f, s.m().ev_f, app::reachable_taps(s.f.w())).empty());
    }
}

struct input_case {
    int stage;
    const char* scene;
    std::string first;  // digits typed, or the notes struck as the flag holds them
    std::string second;
    bool alike;
};

TEST(explore_folds, typed_numbers_and_tunes_fold_only_where_nothing_later_tells_them_apart) {
    const std::vector<input_case> cases = {
        // The calculator opens at 2783 and takes digits one by one.
        {2, "g0207sc_keisanki", "12", "99", true},
        {2, "g0207sc_keisanki", "12", "27", false},
        {2, "g0207sc_keisanki", "27", "", false},
        {2, "g0207sc_keisanki", "2783", "278", false},
        {2, "g0207sc_keisanki", "27833", "5", true},
        // The xylophone opens when its last six notes play 473572.
        {5, "g0506sc_mokkin", "124735", "4735", true},
        {5, "g0506sc_mokkin", "474", "4", true},
        {5, "g0506sc_mokkin", "474", "47", false},
        {5, "g0506sc_mokkin", "474", "", false},
        {5, "g0506sc_mokkin", "473573", "", true},
        {5, "g0506sc_mokkin", "735724", "4", true},
        {5, "g0506sc_mokkin", "47357", "4735", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        auto key_after = [&](const std::string& input) {
            test::stage_fixture s({.stage = c.stage});
            s.go(c.scene);
            if (c.stage == 2) {
                for (char d : input) {
                    s.tap(std::string("g0207it_") + d);
                    s.f.run(0.6);
                }
            } else {
                s.flag(game::stage5::tune) = input.empty() ? 0 : std::stoi(input);
            }
            auto f = app::folds_in(c.stage, s.f.w());
            return app::state_key(s.f.w(), &f);
        };
        EXPECT_EQ(key_after(c.first) == key_after(c.second), c.alike);
    }
}

TEST(explore_folds, the_box_holding_the_same_items_in_another_order_reads_alike) {
    auto keys = [](const std::vector<std::string>& items) {
        test::stage_fixture s({.stage = 3});
        for (auto& item : items) s.give(item);
        s.settle();
        auto f = app::folds_in(3, s.f.w());
        return std::pair{app::state_key(s.f.w(), &f), app::state_key(s.f.w(), nullptr)};
    };
    auto [folded, exact] = keys({"g0304it_sen", "g0304it_spoon"});
    auto [folded_again, exact_again] = keys({"g0304it_spoon", "g0304it_sen"});
    EXPECT_EQ(folded, folded_again);
    EXPECT_NE(exact, exact_again);
    EXPECT_NE(keys({"g0304it_sen"}).first, folded);
}

TEST(explore_folds, a_view_opened_and_closed_within_an_action_gives_the_state_back) {
    test::stage_fixture s({.stage = 2});
    s.settle();
    auto f = app::folds_in(2, s.f.w());
    auto before = app::state_key(s.f.w(), &f);
    auto reachable = app::reachable_taps(s.f.w());
    int tried = 0;
    for (const char* button : {"g0000et_saveicon", "g0000et_homeicon", "g0000et_bridge", "g0000et_map_but"}) {
        ASSERT_TRUE(app::opens_view(button));
        for (auto& action : app::view_actions(button, reachable)) {
            // Yes to the title or to bed leaves the stage; every other way back is tried.
            if (action.find("yes_home") != std::string::npos || action.find("yes_bed") != std::string::npos) continue;
            SCOPED_TRACE(action);
            run_action(s, action);
            s.settle();
            EXPECT_FALSE(app::view_open(s.f.w()));
            EXPECT_EQ(app::state_key(s.f.w(), &f), before);
            ++tried;
        }
    }
    // Each question's No and the save's Yes, asked alone and over the others; the map.
    EXPECT_EQ(tried, 7);

    // A message the rules show, closed by the tap the search adds to the action.
    s.go("g0212sc_damboll");
    auto at_the_box = app::state_key(s.f.w(), &f);
    s.tap("g0212it_damboll");
    s.settle();
    ASSERT_TRUE(app::view_open(s.f.w()));
    run_action(s, app::closing_taps(s.f.w()));
    s.settle();
    EXPECT_FALSE(app::view_open(s.f.w()));
    EXPECT_EQ(app::state_key(s.f.w(), &f), at_the_box);

    // An item enlarged by a double tap is a state of its own, even to the exact key, until it
    // is closed, which leaves the item selected.
    s.give("g0204it_enpitu");
    s.settle();
    auto actions = app::settled_actions(s.f.w(), nullptr);
    auto double_tap = std::find_if(actions.begin(), actions.end(),
                                   [](const std::string& a) { return a.find("tap-now g0204it_enpitub") != a.npos; });
    ASSERT_NE(double_tap, actions.end());
    s.pick("g0204it_enpitub");
    s.f.run(0.6);  // the double tap's window closed, as after every action
    auto selected = app::state_key(s.f.w(), nullptr);
    run_action(s, *double_tap);
    ASSERT_TRUE(app::view_open(s.f.w()));
    EXPECT_NE(app::state_key(s.f.w(), nullptr), selected);
    run_action(s, app::closing_taps(s.f.w()));
    s.settle();
    EXPECT_EQ(app::state_key(s.f.w(), nullptr), selected);
}

TEST(explore_folds, a_picture_changed_back_to_the_one_it_started_with_reads_as_never_changed) {
    test::stage_fixture s({.stage = 3});
    s.settle();
    auto f = app::folds_in(3, s.f.w());
    auto folded = app::state_key(s.f.w(), &f);
    auto exact = app::state_key(s.f.w(), nullptr);
    // The oven door shut again after it was opened shows its first picture by number.
    s.m().chpic("g0316it_futa", 1);
    EXPECT_EQ(app::state_key(s.f.w(), &f), folded);
    EXPECT_NE(app::state_key(s.f.w(), nullptr), exact);
    s.m().chpic("g0316it_futa", 2);
    EXPECT_NE(app::state_key(s.f.w(), &f), folded);
}

}  // namespace
