// What is called for and played by no stage is reported: a clip the stages never name, by its
// name, and a sound that nothing answers yet; what the stages play is not.
#include <gtest/gtest.h>

#include "called_for.hpp"

namespace game::assetgen {
namespace {

TEST(called_for, reports_the_clips_no_stage_names_and_the_sounds_nothing_answers) {
    catalogue names;
    names.sounds = {"g0000so_BGM", "g0506so_mokkin1"};
    std::vector<called_sound> called = {
        {"the music", {"g0000so_BGM"}},
        {"the xylophone", {"g0506so_mokkin1", "g0506so_mokkin2"}},
        {"the ambience", {}},
    };
    auto missing = unplayed(called, names);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].what, "the xylophone");
    EXPECT_EQ(missing[0].clips, std::vector<std::string>{"g0506so_mokkin2"});
    EXPECT_EQ(missing[1].what, "the ambience");
    EXPECT_TRUE(missing[1].clips.empty());
}

}  // namespace
}  // namespace game::assetgen
