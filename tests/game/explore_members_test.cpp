// The scene shown and the icon selected, folded: a state walked to another scene or with
// another icon selected keys alike while the exact key tells them apart; the questions the
// rules and the item box ask about the selection are heard; the walk over a small made-up stage
// folds the scenes that lead back and writes each action by its way; and the search's graph
// keeps a state entered in a scene its members do not reach apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "explore_folds.hpp"
#include "explore_graph.hpp"
#include "explore_members.hpp"
#include "explore_state.hpp"
#include "game/selection_questions.hpp"
#include "stage_fixture.hpp"

namespace {

bool listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(explore_members, another_scene_or_selection_keys_alike_while_the_exact_key_tells_them_apart) {
    test::stage_fixture s({.stage = 3});
    s.give("g0304it_sen");
    s.give("g0304it_spoon");
    s.settle();
    auto f = app::folds_in(3, s.f.w());
    auto keys = [&] { return std::pair{app::state_key(s.f.w(), &f), app::state_key(s.f.w(), nullptr)}; };
    auto [nothing, nothing_exact] = keys();
    s.select("g0304it_senb");
    auto [one, one_exact] = keys();
    s.select("g0304it_spoonb");
    auto [other, other_exact] = keys();
    s.tap("g0301et_yajirusi_l");
    s.settle();
    auto [elsewhere, elsewhere_exact] = keys();
    // Nothing selected cannot be come back to: it stays apart from a selection.
    EXPECT_NE(nothing, one);
    EXPECT_EQ(one, other);
    EXPECT_EQ(other, elsewhere);
    EXPECT_NE(one_exact, other_exact);
    EXPECT_NE(other_exact, elsewhere_exact);
    EXPECT_NE(nothing_exact, one_exact);
    EXPECT_EQ(app::place_of(s.f.w()).scene, "g0303sc_bin");
    EXPECT_EQ(app::place_of(s.f.w()).selection, "g0304it_spoonb");
}

TEST(explore_members, the_questions_a_taps_rules_ask_about_the_selection_are_heard) {
    test::stage_fixture s({.stage = 3});
    s.give("g0306it_koruku");
    s.go("g0303sc_bin");
    s.settle();
    {
        game::selection_questions questions;
        s.tap("g0301et_yajirusi_l");
        EXPECT_TRUE(questions.asked().empty());
    }
    s.go("g0303sc_bin");
    s.settle();
    game::selection_questions questions;
    s.tap("g0303it_koruku_but");
    EXPECT_TRUE(listed(questions.asked(), "g0306it_korukub"));
    // Asked with nothing selected, the rule did nothing.
    EXPECT_TRUE(s.held("g0306it_korukub"));

    // The item box asks too: a tapped icon combines with its partner if that is selected.
    test::stage_fixture two({.stage = 2});
    two.give("g0212it_fue_a");
    two.give("g0209it_fue_b");
    two.settle();
    game::selection_questions box_questions;
    two.pick("g0209it_fue_bb");
    EXPECT_TRUE(listed(box_questions.asked(), "g0212it_fue_ab"));
}

// A made-up stage for the walk: scenes A and B joined both ways, C only led to from B; an item
// P to take in B and a lamp L in A that turns on; the state is the scene and what was done.
class small_stage : public app::member_reach {
public:
    std::map<std::string, std::vector<std::string>> arrows{{"A", {"to_B"}}, {"B", {"to_A", "to_C"}}, {"C", {}}};
    std::map<std::string, std::string> leads_to{{"to_A", "A"}, {"to_B", "B"}, {"to_C", "C"}};

    app::member_actions actions_at(const std::string& way) override {
        auto at = replay(way);
        app::member_actions a;
        for (auto& arrow : arrows[at.scene]) a.arrows.push_back(app::taps_in_turn({arrow}));
        if (at.scene == "B" && !at.taken) a.scene.push_back(app::taps_in_turn({"P"}));
        if (at.scene == "A" && !at.lit) a.scene.push_back(app::taps_in_turn({"L"}));
        a.place = {at.scene, "", false};
        return a;
    }
    app::member_try try_at(const std::string& way, const std::string& action) override {
        auto at = replay(way + action);
        app::explore_outcome o;
        o.action = action;
        o.key = key_of(at);
        o.scene = at.scene;
        return {{o}, {}};
    }

    struct place {
        std::string scene = "A";
        bool taken = false;
        bool lit = false;
    };
    static app::state_digest key_of(const place& p) {
        return app::digest_of(std::string(p.taken ? "taken" : "") + (p.lit ? "lit" : ""));
    }
    place replay(const std::string& lines) {
        place p;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("tap ")) continue;
            auto name = line.substr(4);
            if (leads_to.count(name)) p.scene = leads_to[name];
            if (name == "P") p.taken = true;
            if (name == "L") p.lit = true;
        }
        return p;
    }
};

TEST(explore_members, the_walk_folds_the_scenes_that_lead_back_and_writes_each_action_by_its_way) {
    small_stage stage;
    auto walk = app::walk_members(stage, small_stage::key_of({}));
    EXPECT_EQ(walk.scenes, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(walk.scene_ways, (std::vector<std::string>{"", app::taps_in_turn({"to_B"}) + "settle\n"}));
    auto leads = [&](const char* scene, bool taken, bool lit) {
        return std::find_if(walk.outcomes.begin(), walk.outcomes.end(), [&](const app::explore_outcome& o) {
            return o.scene == scene && o.key == small_stage::key_of({scene, taken, lit}) && o.errors.empty();
        });
    };
    // C is entered, as another state; the item is taken in B by its way there, the lamp lit in A.
    EXPECT_NE(leads("C", false, false), walk.outcomes.end());
    auto taken = leads("B", true, false);
    ASSERT_NE(taken, walk.outcomes.end());
    EXPECT_EQ(taken->action, app::taps_in_turn({"to_B"}) + "settle\n" + app::taps_in_turn({"P"}));
    auto lit = leads("A", false, true);
    ASSERT_NE(lit, walk.outcomes.end());
    EXPECT_EQ(lit->action, app::taps_in_turn({"L"}));
    for (auto& o : walk.outcomes) EXPECT_TRUE(o.errors.empty()) << o.errors.front();
}

TEST(explore_graph, a_state_entered_in_a_scene_its_members_do_not_reach_is_another_state) {
    app::explore_graph g({3, 4});
    auto key = [](const char* text) { return app::digest_of(text); };
    g.add_start(key("start"), "A", 4);
    auto to = [&](const char* k, const char* scene, const char* action) {
        app::explore_outcome o;
        o.key = key(k);
        o.scene = scene;
        o.action = action;
        o.pr_f = 4;
        return o;
    };
    // The start leads to K in scenes A, C and D; K, expanded, folds A and B alone.
    g.expand(0, {to("K", "A", "tap a\n"), to("K", "C", "tap c\n"), to("K", "D", "tap d\n")}, {"A"});
    ASSERT_EQ(g.size(), 2u);
    // C becomes another state of K, which D is taken to share until it is expanded too.
    g.expand(1, {to("K", "B", "tap b\n")}, {"A", "B"});
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g.way_to(2), "tap c\nsettle\n");
    g.expand(2, {to("K", "B", "tap b\n"), to("K", "C", "tap c\n")}, {"C"});
    ASSERT_EQ(g.size(), 4u);
    for (int id : {2, 3}) EXPECT_EQ(g.key_of(id), key("K"));
    EXPECT_EQ(g.way_to(3), "tap d\nsettle\n");
    // Later entries go to the state that folds their scene.
    g.expand(3, {to("K", "A", "tap a\n"), to("K", "C", "tap c\n"), to("K", "D", "tap d\n")}, {"D"});
    EXPECT_EQ(g.size(), 4u);
}

}  // namespace
