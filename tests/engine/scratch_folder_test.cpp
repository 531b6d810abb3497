// Scratch folders: removed with their owner, and a dead process's removed by the next of its kind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "engine/scratch_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(scratch_folder, goes_with_its_owner_files_and_all) {
    fs::path kept;
    {
        engine::scratch_folder dir("hopebox-scratch-test");
        kept = dir.path();
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_EQ(kept.parent_path(), fs::temp_directory_path());
        std::ofstream(kept / "store.json") << "{}";
        fs::create_directories(kept / "screenshots");
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(scratch_folder, one_left_by_a_dead_process_goes_when_the_next_of_its_kind_is_made) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const fs::path temp = fs::temp_directory_path();
    struct left {
        std::string name;
        bool removed;
    };
    const std::vector<left> cases = {
        {"hopebox-scratch-test-" + std::to_string(child) + "-123", true},      // its process is gone
        {"hopebox-scratch-test-" + std::to_string(getpid()) + "-123", false},  // alive: this one
        {"hopebox-scratch-other-" + std::to_string(child) + "-123", false},    // another kind
        {"hopebox-scratch-test-" + std::to_string(child), false},              // not a name of ours
        {"hopebox-scratch-test-x-123", false},
    };
    for (auto& c : cases) fs::create_directories(temp / c.name / "inside");
    engine::scratch_folder next("hopebox-scratch-test");
    for (auto& c : cases) {
        EXPECT_EQ(!fs::exists(temp / c.name), c.removed) << c.name;
        fs::remove_all(temp / c.name);
    }
}

}  // namespace
