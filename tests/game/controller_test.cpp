// The controller's registry, picture loading, screen fit and the closing step of a start-up.
#include <gtest/gtest.h>

#include "engine/errors.hpp"
#include "fixture.hpp"
#include "game/common_object.hpp"
#include "game/stages.hpp"

namespace {

using test::game_fixture;

struct core_stage : ::testing::Test {
    game_fixture f{test::test_stages()};
    // Nothing is run after the load, so each test begins with the start-up's blocker still raised
    // and its loading text showing.
    void SetUp() override { f.load("unit_core"); }
};

TEST_F(core_stage, two_objects_of_one_name_act_on_the_first_registered) {
    auto& m = f.controller();
    auto* first = m.go("g0101it_twin");
    ASSERT_NE(first, nullptr);
    // The two twins share a name; the x of -100 tells which of them was registered first.
    EXPECT_FLOAT_EQ(first->world_position().x, -100);
    m.unvis1("g0101it_twin");
    int hidden = 0;
    // Counts over the whole registry, to show that the second twin stays visible when the name is
    // hidden.
    for (auto* o : m.g_object) hidden += o->name() == "g0101it_twin" && !o->active_self();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(first->active_self());
    EXPECT_EQ(m.gn("g0101it_twin"), m.gn("g0101it_twin"));
    // gn gives an index into g_object, and go gives the object at that index, so the two lookups
    // must agree.
    EXPECT_EQ(m.g_object[static_cast<std::size_t>(m.gn("g0101it_twin"))], first);
}

TEST_F(core_stage, an_object_inactive_at_load_is_never_found) {
    auto& m = f.controller();
    EXPECT_EQ(m.go("g0101it_sleeper"), nullptr);
    // An unregistered name gives null from go and -1 from gn, so a caller must check before using
    // the result as an index.
    EXPECT_EQ(m.gn("g0101it_sleeper"), -1);
    // The fixture can still find the sleeper and wake it, but the registry is not extended
    // afterwards: vis1 throws and go still gives null.
    f.obj("g0101it_sleeper").set_active(true);
    EXPECT_THROW(m.vis1("g0101it_sleeper"), engine::missing_object);
    EXPECT_EQ(m.go("g0101it_sleeper"), nullptr);
    EXPECT_TRUE(f.logged("表示実行 g0101it_sleeper"));  // the log line comes before the lookup
}

TEST_F(core_stage, placeholder_names_are_logged_and_keep_their_picture) {
    EXPECT_TRUE(f.logged("ななし　g0101it_uisprite"));
    EXPECT_TRUE(f.logged("ななし　g0101it_none"));
    // The two placeholders end with no picture at all, not with an empty one.
    EXPECT_FALSE(f.obj("g0101it_uisprite").image()->pic.has_value());
    EXPECT_FALSE(f.obj("g0101it_none").image()->pic.has_value());
    // Every registered object gets its line, image or not.
    EXPECT_EQ(f.count_logged("割り当て　1"), static_cast<int>(f.controller().g_object.size()));
}

TEST_F(core_stage, pictures_drop_a_two_pixel_border) {
    auto& pic = *f.obj("g0101sc_bed").image()->pic;
    ASSERT_TRUE(pic.source);
    EXPECT_EQ(pic.x, 2);
    EXPECT_EQ(pic.y, 2);
    // Two pixels go from each side, so a source 100 wide gives a picture from x = 2 with a width
    // of 96.
    EXPECT_EQ(pic.w, pic.source->width - 4);
    EXPECT_EQ(pic.h, pic.source->height - 4);
    EXPECT_FLOAT_EQ(pic.pixels_per_unit, 100);
}

TEST_F(core_stage, a_name_that_is_no_resource_leaves_the_picture) {
    auto& bed = f.obj("g0101sc_bed");
    auto before = bed.image()->pic->source;
    // A refused name must neither throw nor clear the picture. Names with slashes are refused even
    // when a picture's name is part of them.
    for (auto* name : {"no_such_picture", "../pict_binary/g0102sc_makura", "g0102sc_makura/", ""})
        f.controller().obj_put_pic(bed, name);
    EXPECT_EQ(bed.image()->pic->source, before);
}

TEST_F(core_stage, chpic_outside_the_slots_changes_only_the_number) {
    auto& o = f.obj("g0101ch_pics");
    auto original = o.image()->pic->source;
    // The number is stored even when no picture goes with it, so g_num alone does not tell which
    // picture is shown.
    for (int num : {0, 9, -1, 3}) {
        f.controller().chpic("g0101ch_pics", num);
        EXPECT_EQ(o.get<game::common_object>()->g_num, num);
        EXPECT_EQ(o.image()->pic->source, original) << num;
    }
    f.controller().chpic("g0101ch_pics", 2);
    EXPECT_NE(o.image()->pic->source, original);
    EXPECT_EQ(o.get<game::common_object>()->g_num, 2);
}

TEST_F(core_stage, closing_step_shows_loading_and_lowers_the_blocker_after_half_a_second) {
    auto lines_from = [](const std::string& prefix) {
        std::vector<std::string> out;
        // Looking only at position 0 keeps lines that start with the prefix, in the order they
        // were logged.
        for (auto& l : engine::log().lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    };
    EXPECT_EQ(f.obj("g0000et_mess").first_text_object()->text()->text, "                Loading......");
    EXPECT_TRUE(f.obj("g0000et_no_operate").active_self());
    f.step(14);  // 0.467 s
    EXPECT_TRUE(f.obj("g0000et_no_operate").active_self());
    EXPECT_TRUE(f.obj("g0000et_mess").active_self());
    f.step(1);  // 0.5 s
    EXPECT_FALSE(f.obj("g0000et_no_operate").active_self());
    EXPECT_FALSE(f.obj("g0000et_mess").active_self());
    // Comparing whole lists checks order and count together: flag A goes to 1 and then 2, and flag
    // B is logged once, at 0.
    EXPECT_EQ(lines_from("一定時間待機フラグA"),
              (std::vector<std::string>{"一定時間待機フラグA 1", "一定時間待機フラグA 2"}));
    EXPECT_EQ(lines_from("一定時間待機フラグB"), (std::vector<std::string>{"一定時間待機フラグB 0"}));
    EXPECT_EQ(f.controller().wait_f, 0);
}

TEST_F(core_stage, taps_are_swallowed_while_the_blocker_stands) {
    // No time has passed since the load, so the blocker is still up; the same tap works once its
    // half second is over.
    f.tap("g0101sc_bed");
    EXPECT_FALSE(f.logged("bed tapped"));
    f.run(0.5);
    f.tap("g0101sc_bed");
    EXPECT_TRUE(f.logged("bed tapped"));
}

struct fit_case {
    int width, height;
    float scale;
};

TEST(screen_fit, narrow_displays_shrink_the_canvas) {
    // The scale is width / height / 0.5625, never above 1. 1440x3200 gives 0.45 / 0.5625 = 0.8,
    // while 1920x1080 would give about 3.16 and stays at 1. 540x960 shows that only the shape
    // counts, not the size.
    for (auto c : {fit_case{1080, 2340, 1080.0f / 2340 / 0.5625f}, fit_case{1440, 3200, 0.8f}, fit_case{1080, 1920, 1},
                   fit_case{1920, 1080, 1}, fit_case{540, 960, 1}}) {
        game_fixture f(test::test_stages(), {c.width, c.height});
        f.load("unit_core");
        auto s = f.obj("Canvas").local_scale();
        EXPECT_NEAR(s.x, c.scale, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(s.y, c.scale, 1e-5) << c.width << "x" << c.height;
        // Only x and y shrink; the depth scale is left alone.
        EXPECT_FLOAT_EQ(s.z, 1);
    }
    // Plain arithmetic with no game involved: it pins the first case at about 0.82.
    EXPECT_NEAR(1080.0f / 2340 / 0.5625f, 0.82f, 0.005f);
}

TEST(stage_start, every_stage_loads_and_shows_the_loading_text) {
    for (int stage = 0; stage < game::stage_count; ++stage) {
        // A new game for every stage, so no objects or progress carry over from the one before.
        game_fixture f;
        std::string name = game::stage_file_name(stage);
        f.load(name, stage);
        // Trouble at start-up is looked for in the log, as a stage can fail there without an
        // exception reaching the test.
        EXPECT_FALSE(f.logged("cannot start")) << name;
        EXPECT_FALSE(f.logged("missing object")) << name;
        EXPECT_TRUE(f.obj("g0000et_mess").active_self()) << name;
        f.run(0.5);
        EXPECT_FALSE(f.obj("g0000et_no_operate").active_self()) << name;
        // Every image the stage names has its picture.
        for (auto* o : f.controller().g_object) {
            // The two placeholder names are exempt because they never get a picture; for any other
            // name an empty pic means that the picture was not found.
            if (o->image() && o->image()->placeholder != "None" && o->image()->placeholder != "UISprite") {
                EXPECT_TRUE(o->image()->pic.has_value()) << name << " " << o->name();
            }
        }
    }
}

}  // namespace
