// The sounds the game's look and rules call for (data/scores/called_for.json), each with the
// clips that answer it, so that one no stage plays is reported rather than missed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue.hpp"

namespace game::assetgen {

struct called_sound {
    std::string what;
    std::vector<std::string> clips;  // none: nothing answers it yet
};

// A missing file calls for nothing; a malformed one throws std::runtime_error naming it.
std::vector<called_sound> read_called_for(const std::filesystem::path& file);

// The ones no stage plays, each with those of its clips that the stages never name; a sound
// that nothing answers yet comes with no clips.
std::vector<called_sound> unplayed(const std::vector<called_sound>& called, const catalogue& names);

}  // namespace game::assetgen
