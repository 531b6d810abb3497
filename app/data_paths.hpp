// Where the game finds its stage files, pictures and sounds: beside an installed executable,
// or in the source and build trees when it runs from the build folder.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/world.hpp"

namespace app {

struct data_paths {
    engine::stage_paths stages;
    std::vector<std::filesystem::path> resource_roots;  // hand-made assets first
};

// The running executable's own path (argv[0] may be a bare name found on PATH).
std::filesystem::path executable_path(const char* argv0);

// Stage files from a folder of one's own (tests, modding); its shared pieces come from its own
// "shared" folder when it has one, else from the game's.
engine::stage_paths stages_from(const std::filesystem::path& folder, const engine::stage_paths& game);

// Throws std::runtime_error when no data can be found.
data_paths find_data(const std::filesystem::path& executable);

}  // namespace app
