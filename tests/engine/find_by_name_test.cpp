// Finding objects by name: the first in the walk's order (the stage's roots, then the kept ones,
// depth first in child order), the first that shows for find_active, and the same answer after
// the trees change shape: a child added, siblings reordered, a copy put back, a stage loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "world_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct find_by_name : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("hopebox-names-" + std::to_string(std::random_device{}()));
    std::unique_ptr<test::bare_world> b;
    engine::object* left = nullptr;
    engine::object* right = nullptr;
    void SetUp() override {
        fs::create_directories(root / "shared");
        // Two arrows of one name, as stage rooms share their arrows' names.
        std::ofstream(root / "rooms.json") << R"({"objects": [
          {"name": "room", "children": [
            {"name": "left", "children": [{"name": "arrow"}]},
            {"name": "right", "children": [{"name": "arrow"}]}]},
          {"name": "other"}
        ]})";
        std::ofstream(root / "hall.json") << R"({"objects": [{"name": "hall"}]})";
        b = std::make_unique<test::bare_world>(root);
        b->w.load_stage("rooms");
        left = b->w.find_any("left");
        right = b->w.find_any("right");
    }
    void TearDown() override {
        b.reset();
        fs::remove_all(root);
    }
    engine::object* arrow_of(engine::object* side) { return side->children().front().get(); }
};

TEST_F(find_by_name, the_first_in_child_order_and_the_first_that_shows) {
    EXPECT_EQ(b->w.find_any("arrow"), arrow_of(left));
    EXPECT_EQ(b->w.find_active("arrow"), arrow_of(left));
    left->set_active(false);
    EXPECT_EQ(b->w.find_active("arrow"), arrow_of(right));
    EXPECT_EQ(b->w.find_any("arrow"), arrow_of(left));
    right->set_active(false);
    EXPECT_EQ(b->w.find_active("arrow"), nullptr);
    EXPECT_EQ(b->w.find_any("nothing"), nullptr);
}

TEST_F(find_by_name, follows_the_trees_as_they_change_shape) {
    auto copy = b->w.snapshot();
    ASSERT_TRUE(copy);
    right->set_sibling_index(0);
    EXPECT_EQ(b->w.find_active("arrow"), arrow_of(right));
    ASSERT_TRUE(b->w.restore(*copy));
    EXPECT_EQ(b->w.find_active("arrow"), arrow_of(left));

    auto& added = b->w.find_any("other")->add_child(std::make_unique<engine::object>(b->w, "added"));
    EXPECT_EQ(b->w.find_active("added"), &added);

    b->w.load_stage("hall");
    EXPECT_EQ(b->w.find_any("arrow"), nullptr);
    EXPECT_NE(b->w.find_active("hall"), nullptr);
}

}  // namespace
