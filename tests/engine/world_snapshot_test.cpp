// A world at rest copied and put back in place: everything play changes comes back, what runs
// when it is put back ends, and a world that cannot be copied whole says so.
#include <gtest/gtest.h>

#include <fstream>

#include "world_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct snapshot : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("hopebox-snapshot-" + std::to_string(std::random_device{}()));
    // Held by pointer because the world may only be built once SetUp has written its stage file,
    // and must be gone before TearDown deletes the folder.
    std::unique_ptr<test::bare_world> b;
    void SetUp() override {
        fs::create_directories(root / "shared");
        std::ofstream(root / "rest.json") << R"({"objects": [
          {"name": "host", "components": {"probe": {}}},
          {"name": "row", "children": [{"name": "first"}, {"name": "second"}, {"name": "third"}]}
        ]})";
        // The temporary stream above closes at the end of its statement, so the file is complete
        // on disk before the stage is loaded.
        b = std::make_unique<test::bare_world>(root);
        b->w.load_stage("rest");
        // This text is added after the load and is not in rest.json, so putting it back must come
        // from the copy and not from reading the stage again.
        b->obj("first").add_text().text = "before";
        b->step();
    }
    void TearDown() override {
        b.reset();
        fs::remove_all(root);
    }
    std::vector<std::string> row() {
        std::vector<std::string> out;
        for (auto& c : b->obj("row").children()) out.push_back(c->name());
        return out;
    }
};

// The guard lives in the coroutine's frame, so its destructor sets the flag both when the wait
// runs out and when the routine is destroyed halfway. The caller's bool must outlive the routine.
engine::routine wait_a_second(bool* ended) {
    struct on_end {
        bool* ended;
        ~on_end() { *ended = true; }
    } guard{ended};
    co_await engine::wait_seconds(1);
}

TEST_F(snapshot, putting_back_undoes_every_change_of_play) {
    auto copy = b->w.snapshot();
    ASSERT_TRUE(copy);
    auto time = b->w.stage_time();
    auto frame = b->w.frame();

    b->obj("second").set_active(false);
    b->obj("first").set_local_position({10, 20, 0});
    b->obj("first").set_text("after");
    // The row now reads third, first, second, so the order check after the restore has something
    // to undo.
    b->obj("third").set_sibling_index(0);
    b->obj("host").get<test::probe>()->ping(5);
    // SetUp writes no stage called "elsewhere". Holding the loads keeps the request pending
    // through the ten steps, and the restore must then drop it.
    b->w.hold_stage_loads();
    b->w.request_stage("elsewhere");
    b->step(10);

    ASSERT_TRUE(b->w.restore(*copy));
    EXPECT_TRUE(b->obj("second").active_self());
    EXPECT_EQ(b->obj("first").local_position().x, 0);
    EXPECT_EQ(b->obj("first").text()->text, "before");
    EXPECT_EQ(row(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(b->obj("host").get<test::probe>()->pings, 0);
    EXPECT_FALSE(b->w.requested_stage());
    EXPECT_EQ(b->w.stage_time(), time);
    EXPECT_EQ(b->w.frame(), frame);
    // A copy serves again and again.
    b->obj("host").get<test::probe>()->ping(1);
    ASSERT_TRUE(b->w.restore(*copy));
    EXPECT_EQ(b->obj("host").get<test::probe>()->pings, 0);
}

TEST_F(snapshot, none_while_a_routine_runs_and_putting_back_ends_what_runs) {
    bool first_ended = false;
    b->obj("host").start_routine(wait_a_second(&first_ended));
    EXPECT_FALSE(b->w.snapshot());
    // 31 steps are 1.033 s, just past the one-second wait; 30 would hang on how the thirtieths add
    // up.
    b->step(31);
    ASSERT_TRUE(first_ended);
    auto copy = b->w.snapshot();
    ASSERT_TRUE(copy);

    bool ended = false;
    b->obj("host").start_routine(wait_a_second(&ended));
    ASSERT_TRUE(b->w.restore(*copy));
    // No step is taken after the restore, so the routine has to be destroyed within the call
    // itself, not on the next frame.
    EXPECT_TRUE(ended);
    EXPECT_EQ(b->w.routine_count(), 0u);
}

TEST_F(snapshot, a_component_that_cannot_copy_itself_leaves_the_world_uncopyable) {
    // Derives from the plain component and not from copyable_component as the probe does, so it
    // has no way to copy itself.
    struct opaque : engine::component {};
    b->obj("host").add_component(std::make_unique<opaque>());
    EXPECT_FALSE(b->w.snapshot());
}

TEST_F(snapshot, a_world_whose_objects_have_changed_is_not_put_back) {
    auto copy = b->w.snapshot();
    ASSERT_TRUE(copy);
    b->w.load_stage("rest");  // the same names, new objects
    EXPECT_FALSE(b->w.restore(*copy));
}

}  // namespace
