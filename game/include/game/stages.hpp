// The stages the game is made of, the title (stage 0) and stages 1 to 6: how many there are and
// how a stage's number names its stage file. What each one runs is the stage table's business.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

inline constexpr int stage_count = 7;

bool is_stage(int stage);
// "scenes" + the number in two digits + "_01", the file the platform loads the stage from.
std::string stage_file_name(int stage);
// The event names that the stage's event method ("ev" + the stage) has rules for; is_stage(stage)
// must hold. Stage files wire taps to these names, and a check holds the two together.
std::vector<std::string> event_names(int stage);
// The stage a two-digit text names ("00" to "06"); nothing for any other text.
std::optional<int> stage_from_digits(const std::string& digits);

}  // namespace game
