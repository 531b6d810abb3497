// The routine scheduler: wakes against stage time, first steps inside the start, cancellation
// when the owner goes, guards that still run, errors that end only their routine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/log.hpp"
#include "world_fixture.hpp"

namespace {

using engine::routine;

// Takes pointers, since a coroutine copies only its parameters into its own frame: the vector and
// the world must outlive the wait. It notes the number of the frame it wakes in, which tests
// compare with the frame they started from.
routine record_after(double seconds, std::vector<std::uint64_t>* frames, engine::world* w) {
    co_await engine::wait_seconds(seconds);
    frames->push_back(w->frame());
}

// Counts its own destruction, which shows whether the locals of a routine were cleaned up.
struct guard {
    int* destroyed;
    ~guard() { ++*destroyed; }
};

routine guarded_wait(int* destroyed, bool* resumed) {
    // The guard lives in the coroutine's frame, so destroying the suspended routine runs its
    // destructor even though the code after the wait is never reached.
    guard g{destroyed};
    co_await engine::wait_seconds(1);
    *resumed = true;
}

routine hide_owner_then_note(engine::object* owner, std::vector<std::string>* notes) {
    notes->push_back("before");
    owner->set_active(false);
    notes->push_back("after hiding");  // the rest of the step still runs
    co_await engine::next_frame();
    notes->push_back("never");
}

routine throw_after_a_frame() {
    // Waits first, so the error is thrown while the world steps and not inside start_routine.
    co_await engine::next_frame();
    throw std::runtime_error("boom");
}

struct routines : ::testing::Test {
    test::bare_world b;
    void SetUp() override { b.w.load_stage("routines"); }
};

// A step is 1/30 s, so 0.5 s is reached exactly at step 15.
TEST_F(routines, a_wait_wakes_in_the_first_frame_at_or_past_its_deadline) {
    std::vector<std::uint64_t> frames;
    auto start = b.w.frame();
    b.obj("owner").start_routine(record_after(0.5, &frames, &b.w));
    b.step(14);
    EXPECT_TRUE(frames.empty());  // 0.467 s: just before the deadline
    b.step();
    ASSERT_EQ(frames.size(), 1u);  // 0.5 s exactly
    EXPECT_EQ(frames[0], start + 15);
}

TEST_F(routines, several_wake_in_one_frame_in_start_order) {
    std::vector<std::uint64_t> frames;
    for (int i = 0; i < 3; ++i) b.obj("owner").start_routine(record_after(0.2, &frames, &b.w));
    // 0.2 s is six steps. All three entries must carry the current frame number, so no wake slips
    // into a later frame.
    b.step(6);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>(3, b.w.frame())));
}

TEST_F(routines, a_delay_of_zero_waits_for_the_next_frame) {
    std::vector<std::uint64_t> frames;
    auto start = b.w.frame();
    b.obj("owner").start_routine(record_after(0, &frames, &b.w));
    // Checked before any step: even a wait of zero suspends the routine, so nothing is noted
    // inside start_routine.
    EXPECT_TRUE(frames.empty());
    b.step();
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{start + 1}));
}

TEST_F(routines, hiding_the_owner_or_a_parent_destroys_the_routine_and_runs_its_guards) {
    for (auto* hidden : {"owner", "parent"}) {
        int destroyed = 0;
        bool resumed = false;
        // To test hiding a parent, the routine runs on the child, which is itself never switched
        // off.
        auto& owner = b.obj(std::string(hidden) == "owner" ? "owner" : "child");
        owner.start_routine(guarded_wait(&destroyed, &resumed));
        b.step();
        b.obj(hidden).set_active(false);
        b.step();
        EXPECT_EQ(destroyed, 1) << hidden;
        b.obj(hidden).set_active(true);
        // 40 steps are about 1.33 s, longer than the one-second wait, so a routine that had
        // survived would have resumed by now.
        b.step(40);
        EXPECT_FALSE(resumed) << hidden;
        EXPECT_EQ(b.w.routine_count(), 0u);
    }
}

TEST_F(routines, unloading_the_stage_destroys_its_routines) {
    int destroyed = 0;
    bool resumed = false;
    b.obj("owner").start_routine(guarded_wait(&destroyed, &resumed));
    // Asks for the stage that is already loaded; the step below carries the request out, and the
    // old owner goes with its routine.
    b.w.request_stage("routines");
    b.step();
    EXPECT_EQ(destroyed, 1);
    b.step(40);
    EXPECT_FALSE(resumed);
}

TEST_F(routines, a_step_that_hides_its_owner_runs_to_its_end) {
    std::vector<std::string> notes;
    b.obj("owner").start_routine(hide_owner_then_note(&b.obj("owner"), &notes));
    b.step(3);
    EXPECT_EQ(notes, (std::vector<std::string>{"before", "after hiding"}));
}

TEST_F(routines, an_error_ends_its_routine_and_is_logged) {
    // Lines must be kept to be searched afterwards, and clearing drops those of earlier tests.
    engine::log().keep_in_memory(true);
    engine::log().clear();
    std::vector<std::uint64_t> frames;
    b.obj("owner").start_routine(throw_after_a_frame());
    // Started after the failing routine and due at the third step, so it wakes only if the error
    // stopped nothing else.
    b.obj("owner").start_routine(record_after(0.1, &frames, &b.w));
    EXPECT_NO_THROW(b.step(4));
    EXPECT_EQ(frames.size(), 1u);
    bool logged = false;
    for (auto& l : engine::log().lines()) logged |= l.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(routines, a_routine_is_not_started_on_a_hidden_owner) {
    std::vector<std::uint64_t> frames;
    b.obj("owner").set_active(false);
    b.obj("owner").start_routine(record_after(0, &frames, &b.w));
    b.step(2);
    // With no wait to speak of, this routine would have made its note in the first of the two
    // steps had it been started.
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(b.w.routine_count(), 0u);
}

}  // namespace
