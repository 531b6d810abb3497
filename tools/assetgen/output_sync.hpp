// Keeps the generated folder in step with what the stages name: a file is rewritten only when
// its bytes change (so a rebuild touches nothing), and files nobody names any more are removed.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.hpp"

namespace game::assetgen {

// Writes the bytes unless the file already holds exactly them; true when it wrote. The write
// goes to a temporary file renamed over the old one, so a reader never sees half a picture.
bool write_if_changed(const std::filesystem::path& file, const engine::bytes& content);

// Removes every file in dir ending in extension (".png") whose stem is not in keep; returns
// the files removed. Other files, and a missing dir, are left alone.
std::vector<std::filesystem::path> remove_stale(const std::filesystem::path& dir, std::string_view extension,
                                                const std::set<std::string, std::less<>>& keep);

}  // namespace game::assetgen
