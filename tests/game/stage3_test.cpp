// Stage 3, the kitchen, on its real stage file: the colour box's code with its untouched second
// button, the scale's readings in and out of turn, the oven's runs and the door opened during
// one, the objet's panels, the bottle's order and the slide across the sink.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/common_object.hpp"
#include "game/flags/stage3.hpp"
#include "game/itembox_object.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace game::stage3;

using test::game_fixture;

// The kitchen, in the language the kept fields start with.
struct kitchen : test::stage_fixture {
    kitchen() : stage_fixture({.stage = 3, .language = 1}) {}
    // An item in the box and selected, as a pick-up and a tap on its icon leave it.
    void hold(const std::string& item) {
        if (!held(item + "b")) m().item_get_ne(item);
        box().icon_push(item + "b");
    }
    void use(const std::string& item, const std::string& target) {
        hold(item);
        f.tap(target);
    }
    std::string display() { return text_of("g0314it_futa"); }
    // What a finger at the object's centre would hit.
    engine::object* under(const std::string& name) {
        auto p = f.obj(name).world_position();
        return f.w().hit_test({p.x, p.y});
    }
};

// gtest builds this anew for every TEST_F, and the kitchen base is built first, so the stage is
// loaded before any SetUp runs.
struct stage3 : kitchen, ::testing::Test {};

// ---- colour box

struct colour_case {
    std::array<int, 4> taps;  // taps on buttons 1 to 4; each tap cycles red, blue, yellow, green
    bool opens;
};

TEST(stage3_colour_box, opens_on_yellow_green_blue_red_with_the_second_button_untouched_or_green) {
    const colour_case cases[] = {
        {{3, 0, 2, 1}, true},   // the second button never tapped
        {{3, 4, 2, 1}, true},   // tapped round to green
        {{3, 8, 2, 1}, true},   // twice round
        {{7, 0, 6, 5}, true},   // the others round once more
        {{3, 1, 2, 1}, false},  // red
        {{3, 2, 2, 1}, false},  // blue
        {{3, 3, 2, 1}, false},  // yellow
        {{3, 5, 2, 1}, false},  // once round and on to red
        {{2, 0, 2, 1}, false}, {{3, 0, 1, 1}, false},
        {{3, 0, 2, 0}, false},  // green, as every button starts, is wrong for the fourth
    };
    for (const auto& c : cases) {
        kitchen k;
        k.m().disp_scene("g0306sc_colorbox");
        // The second button first, so that the last tap decides.
        for (int button : {2, 1, 3, 4})
            for (int t = 0; t < c.taps[static_cast<std::size_t>(button - 1)]; ++t)
                k.f.tap("g0306it_button" + std::to_string(button) + "1");
        const std::string which = std::to_string(c.taps[0]) + std::to_string(c.taps[1]) + std::to_string(c.taps[2]) +
                                  std::to_string(c.taps[3]);
        EXPECT_EQ(!k.active("g0306it_push"), c.opens) << which;
        for (int button = 1; button <= 4; ++button)
            EXPECT_EQ(k.picture("g0306it_button" + std::to_string(button) + "1"), k.flag(colour_button + button))
                << which;
        if (c.opens) {
            EXPECT_EQ(k.under("g0306it_koruku")->name(), "g0306it_koruku") << which;
        }
    }
}

// ---- scale

struct stage3_scale : stage3 {
    void SetUp() override { m().disp_scene("g0314sc_hakari"); }
    // Carries exactly these weights: the others go back onto the plate, the missing are taken.
    void carry(const std::set<int>& weights) {
        // At most one of the two actions happens for a weight, as want does not change in between.
        // A weight already where it should be is not tapped, so asking for the same set twice does
        // nothing.
        for (int k = 1; k <= 3; ++k) {
            const std::string w = "g0314it_omori_" + std::to_string(k);
            bool want = weights.count(k) > 0;
            if (held(w + "b") && !want) use(w, "g0314it_omorisara_but");
            if (!held(w + "b") && want) f.tap(w);
        }
    }
    // The hint may come up during this step and would lie over later taps. It is dismissed whether
    // or not it came, and the reading is taken after that.
    std::string step_on(const std::set<int>& weights) {
        carry(weights);
        f.tap("g0314it_hakari_but");
        f.run(0.4);  // past the hint's delay
        m().mess_touch();
        return display();
    }
};

TEST_F(stage3_scale, reads_20_10_5_and_30_in_turn_and_opens_its_lid) {
    struct step {
        std::set<int> weights;
        const char* reading;
        int reached;
        const char* strip;
    };
    const step steps[] = {
        {{1, 3}, "20", 20, "g0314it_suji1"},
        {{3}, "10", 10, "g0314it_suji2"},
        {{2}, "5", 5, "g0314it_suji3"},
        {{1, 2, 3}, "30", -1, "g0314it_suji4"},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(active(s.strip)) << s.reading;
        EXPECT_EQ(step_on(s.weights), s.reading);
        EXPECT_EQ(flag(scale_step), s.reached);
        EXPECT_FALSE(active(s.strip)) << s.reading;
        EXPECT_EQ(active("g0314it_futa"), s.reached != -1) << s.reading;
    }
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(held("g0314it_omori_" + std::to_string(k) + "b")) << k;
    EXPECT_EQ(under("g0314it_card")->name(), "g0314it_card");
}

TEST_F(stage3_scale, a_reading_out_of_turn_shows_and_changes_nothing_else) {
    struct tried {
        std::set<int> weights;
        const char* reading;
    };
    for (const auto& t :
         {tried{{1, 2, 3}, "30"}, tried{{3}, "10"}, tried{{2}, "5"}, tried{{}, "-5"}, tried{{1, 2}, "15"}}) {
        EXPECT_EQ(step_on(t.weights), t.reading);
        EXPECT_EQ(flag(scale_step), 0) << t.reading;
        EXPECT_TRUE(active("g0314it_futa")) << t.reading;
        for (int k = 1; k <= 4; ++k) EXPECT_TRUE(active("g0314it_suji" + std::to_string(k))) << t.reading;
    }
    // Once 20 is reached, 30 is still out of turn until 10 and 5 have come.
    EXPECT_EQ(step_on({1, 3}), "20");
    EXPECT_EQ(step_on({1, 2, 3}), "30");
    EXPECT_EQ(flag(scale_step), 20);
    EXPECT_TRUE(active("g0314it_suji2"));
}

TEST_F(stage3_scale, stepping_off_shows_the_idle_reading_and_the_player_before_the_scale) {
    EXPECT_EQ(step_on({3}), "10");
    EXPECT_EQ(picture("g0314ch_chara"), 1);
    EXPECT_EQ(picture("g0314ch_omori_3"), 1);
    EXPECT_FALSE(active("g0314ch_hakari_mae"));
    f.tap("g0314it_omori_1");  // a weight taken from the plate
    // The idle reading is 200 below the -5 of a player standing there with empty hands. Touching a
    // weight is enough to step off, so the display, the figure and the weight it carries change
    // together.
    EXPECT_EQ(display(), "-205");
    EXPECT_EQ(picture("g0314ch_chara"), 2);
    EXPECT_EQ(picture("g0314ch_omori_3"), 2);
    EXPECT_TRUE(active("g0314ch_hakari_mae"));
}

TEST_F(stage3_scale, the_weights_hint_comes_once_on_the_first_step_carrying_a_weight) {
    f.tap("g0314it_hakari_but");
    f.run(0.4);
    EXPECT_FALSE(active("g0000et_mess")) << "no weight carried, no hint";
    carry({2});
    f.tap("g0314it_hakari_but");
    f.run(0.4);
    EXPECT_TRUE(active("g0000et_mess"));
    EXPECT_EQ(f.obj("g0000et_mess").first_text_object()->text()->text,
              " おもりはお皿に戻す事も出来る。測りの重さを調整しよう。");
    m().mess_touch();
    carry({1, 2});
    f.tap("g0314it_hakari_but");
    f.run(0.4);
    EXPECT_FALSE(active("g0000et_mess"));
    EXPECT_EQ(flag(weights_hint_shown), 1);
}

// ---- oven

struct stage3_oven : stage3 {
    void SetUp() override {
        m().disp_scene("g0316sc_oven");
        // The dial is fitted before the door is opened, so each test starts with slot 160 at 1,
        // the oven ready, and with the plate within reach.
        use("g0315it_dial", "g0316it_dial1");
        f.tap("g0316it_futa");  // the door open
    }
    void put_on_plate(const std::vector<std::string>& items) {
        // Everything goes onto the same plate object, and slot 162 tells what lies there: 1 the
        // mould, 2 mould and cheese.
        for (auto& item : items) use(item, "g0316it_opl_cheese1");
    }
    // Expects an open door. The first tap shuts it and the second turns the dial, which would be
    // ignored the other way round.
    void start_run() {
        f.tap("g0316it_futa_but");
        f.tap("g0316it_dial1");
    }
    bool blocked() { return active("g0000et_no_operate"); }
};

TEST(stage3_oven_runs, a_run_heats_what_lies_on_the_plate_and_a_tap_takes_it) {
    struct run_case {
        const char* what;
        std::vector<std::string> onto_plate;
        int plate_after;    // the plate's slot after the run
        int picture_after;  // the plate's picture after the run (0: never changed)
    };
    const run_case cases[] = {
        {"mould and cheese", {"g0309it_nezu_kata", "g0312it_cheese"}, 4, 3},
        {"cheese alone", {"g0312it_cheese"}, 5, 5},
        {"mould alone", {"g0309it_nezu_kata"}, 1, 1},
        {"an empty plate", {}, 0, 0},
    };
    for (const auto& c : cases) {
        kitchen k;
        k.m().disp_scene("g0312sc_cheese");
        k.f.tap("g0312it_cheese");  // picked up from its place across the sink
        k.m().disp_scene("g0316sc_oven");
        k.use("g0315it_dial", "g0316it_dial1");
        k.f.tap("g0316it_futa");
        for (auto& item : c.onto_plate) k.use(item, "g0316it_opl_cheese1");
        k.f.tap("g0316it_futa_but");
        k.f.tap("g0316it_dial1");
        EXPECT_EQ(k.flag(oven), 2) << c.what;
        EXPECT_EQ(k.picture("g0316it_futa"), 2) << c.what;
        k.f.run(2.9);
        EXPECT_EQ(k.flag(oven), 2) << c.what << ": still running";
        EXPECT_FALSE(k.f.logged("音名　g0000so_microwave-tin1")) << c.what;
        k.f.run(0.2);
        EXPECT_TRUE(k.f.logged("音名　g0000so_microwave-tin1")) << c.what;
        EXPECT_EQ(k.flag(oven), 1) << c.what;
        EXPECT_EQ(k.picture("g0316it_dial1"), 1) << c.what;
        EXPECT_EQ(k.picture("g0316it_futa"), 1) << c.what;
        EXPECT_EQ(k.flag(oven_plate), c.plate_after) << c.what;
        EXPECT_EQ(k.picture("g0316it_opl_cheese1"), c.picture_after) << c.what;

        k.f.tap("g0316it_futa");
        k.box().i_select.clear();
        k.f.tap("g0316it_opl_cheese1");
        EXPECT_EQ(k.held("g0316it_nezu_cheeseb"), c.plate_after == 4) << c.what;
        EXPECT_EQ(k.active("g0312it_cheese"), c.plate_after == 5) << c.what << ": the cheese back at its place";
        if (c.plate_after >= 4) {
            EXPECT_EQ(k.flag(oven_plate), 0) << c.what;
            EXPECT_EQ(k.picture("g0316it_opl_cheese1"), 6) << c.what;
        }
    }
}

TEST_F(stage3_oven, the_plate_keeps_mould_and_cheese_until_they_are_heated) {
    put_on_plate({"g0309it_nezu_kata", "g0312it_cheese"});
    EXPECT_EQ(flag(oven_plate), 2);
    EXPECT_EQ(picture("g0316it_opl_cheese1"), 2);
    f.tap("g0316it_opl_cheese1");
    EXPECT_EQ(flag(oven_plate), 2);
    EXPECT_FALSE(held("g0316it_nezu_cheeseb"));
}

TEST_F(stage3_oven, the_dial_ignores_an_open_door_and_a_run_blocks_taps_for_three_seconds) {
    f.tap("g0316it_dial1");
    EXPECT_EQ(flag(oven), 1);
    EXPECT_FALSE(blocked());
    start_run();
    EXPECT_EQ(flag(oven), 2);
    EXPECT_TRUE(blocked());
    f.run(2.9);
    EXPECT_TRUE(blocked());
    f.run(0.2);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(m().wait_f, 0);
    EXPECT_TRUE(f.logged("イベント3呼ばれた oven_stop"));
}

TEST_F(stage3_oven, opening_the_door_during_a_run_stops_it_and_the_timer_then_heats_nothing) {
    put_on_plate({"g0309it_nezu_kata", "g0312it_cheese"});
    start_run();
    f.run(1);
    // The blocker keeps a finger off the door; the rule holds for the event all the same.
    m().ev3("g0316it_futa");
    EXPECT_EQ(flag(oven), 1);
    EXPECT_EQ(flag(oven_door), 1);
    EXPECT_FALSE(active("g0316it_futa"));
    EXPECT_EQ(picture("g0316it_dial1"), 1);
    EXPECT_TRUE(active("g0000et_yajirusi_d"));
    f.run(2.1);
    EXPECT_TRUE(f.logged("音名　g0000so_microwave-tin1"));
    EXPECT_EQ(flag(oven), 1);
    EXPECT_EQ(flag(oven_plate), 2) << "not heated";
    EXPECT_EQ(picture("g0316it_opl_cheese1"), 2);
    EXPECT_EQ(m().wait_f, 0);
}

// ---- objet

TEST_F(stage3, an_objet_place_takes_one_panel_and_gives_it_back_whatever_is_selected) {
    m().disp_scene("g0315sc_obje");
    struct placed {
        int place, panel;
    };
    for (auto [place, panel] : {placed{0, 1}, placed{1, 2}, placed{3, 3}}) {
        const std::string niche = "g0315it_panels" + std::to_string(place);
        const std::string icon = "g0315it_panel" + std::to_string(panel) + "b";
        use("g0315it_panel" + std::to_string(panel), niche);
        EXPECT_EQ(flag(objet_place + place), panel);
        EXPECT_EQ(picture(niche), panel + 2);
        EXPECT_FALSE(held(icon));
        // Another panel selected: the one in the place comes back, the selected one stays.
        const std::string other = panel == 1 ? "g0315it_panel2" : "g0315it_panel1";
        use(other, niche);
        EXPECT_TRUE(held(icon));
        EXPECT_EQ(flag(objet_place + place), 0);
        EXPECT_EQ(picture(niche), 1);
        EXPECT_EQ(box().i_select, other + "b");
    }
}

TEST(stage3_data, the_panels_are_numbered_1_to_3_so_none_can_vanish_into_a_place) {
    // A place records its panel's number and takes 0 for empty: a panel 0 put in would look
    // empty to the rules and never come back.
    kitchen k;
    EXPECT_EQ(k.f.w().find_any("g0315it_panel0"), nullptr);
    EXPECT_EQ(k.f.w().find_any("g0315it_panel0b"), nullptr);
    for (int b = 1; b <= 3; ++b) {
        // The item in the scene and its icon in the box are separate objects, and a panel needs
        // both.
        EXPECT_NE(k.f.w().find_any("g0315it_panel" + std::to_string(b)), nullptr) << b;
        EXPECT_NE(k.f.w().find_any("g0315it_panel" + std::to_string(b) + "b"), nullptr) << b;
    }
}

// ---- bottle

TEST_F(stage3, the_bottle_takes_cork_spoon_and_swing_in_that_order_only) {
    m().disp_scene("g0303sc_bin");
    use("g0304it_spoon", "g0303it_spoon");
    use("g0303it_blunko", "g0303it_branko");
    EXPECT_EQ(flag(bottle), 0);
    EXPECT_TRUE(held("g0304it_spoonb"));
    EXPECT_TRUE(held("g0303it_blunkob"));
    EXPECT_EQ(f.count_logged("音名　g0000so_item_use2"), 2) << "out of turn they only ring";
    use("g0306it_koruku", "g0303it_koruku_but");
    EXPECT_EQ(flag(bottle), 1);
    use("g0303it_blunko", "g0303it_branko");
    EXPECT_TRUE(active("g0303it_branko")) << "the swing needs the spoon first";
    use("g0304it_spoon", "g0303it_spoon");
    EXPECT_EQ(flag(bottle), 2);
    EXPECT_EQ(under("g0303et_yajirusi_dn")->name(), "g0303it_branko") << "the way down still covered";
    use("g0303it_blunko", "g0303it_branko");
    EXPECT_FALSE(held("g0303it_blunkob"));
    EXPECT_EQ(under("g0303et_yajirusi_dn")->name(), "g0303et_yajirusi_dn");
}

// ---- sink and the slide

TEST_F(stage3, the_bridge_slides_the_player_across_under_the_cover) {
    m().disp_scene("g0310sc_nagasi");
    // g0310it_hasi lies over the button and catches the tap, so there is no crossing until
    // g0310it_mejya2 has been put in place.
    EXPECT_EQ(under("g0310it_hasi_but")->name(), "g0310it_hasi");
    use("g0310it_mejya2", "g0310it_jyaguti_but");
    EXPECT_FALSE(held("g0310it_mejya2b"));
    EXPECT_EQ(under("g0310it_hasi_but")->name(), "g0310it_hasi_but");
    f.tap("g0310it_hasi_but");
    EXPECT_EQ(m().disp_s_name, "g0311sc_watari");
    EXPECT_FALSE(active("g0310it_hasi2"));
    auto& cover = f.obj("g0000et_fade");
    f.run(1.2);
    // Times add up from the tap. At 1.2 seconds the cover is on but clear; at 1.7 it is opaque and
    // the slide has come to rest at -210.
    EXPECT_TRUE(cover.active_self());
    EXPECT_LE(cover.image()->tint.a, 0) << "the slide shows while the cover waits";
    f.run(0.5);
    EXPECT_FLOAT_EQ(f.obj("g0311it_mejya_piv").local_position().x, -210);
    EXPECT_GE(cover.image()->tint.a, 1);
    EXPECT_EQ(m().disp_s_name, "g0311sc_watari");
    f.run(0.35);
    // At 2.05 seconds the next scene is in place, changed while the cover hides it. By 2.85 both
    // the cover and the blocker must be gone, or the new scene could not be tapped.
    EXPECT_EQ(m().disp_s_name, "g0313sc_taimen2");
    f.run(0.8);
    EXPECT_FALSE(cover.active_self());
    EXPECT_FALSE(active("g0000et_no_operate"));
}

TEST_F(stage3, the_cheese_box_takes_the_mouse_shaped_cheese_and_frees_its_card) {
    m().disp_scene("g0304sc_hiroba");
    use("g0312it_cheese", "g0304it_cheesebox");
    // The plain cheese is refused and the box stays. The shaped one is used up, and the card then
    // lies on top at its own centre.
    EXPECT_TRUE(active("g0304it_cheesebox"));
    use("g0316it_nezu_cheese", "g0304it_cheesebox");
    EXPECT_FALSE(held("g0316it_nezu_cheeseb"));
    EXPECT_EQ(under("g0304it_card")->name(), "g0304it_card");
}

}  // namespace
