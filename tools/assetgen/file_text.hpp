// The whole of a file as text, for the asset tool's readers of drawings, hints, scores and
// cache keys; nothing when it cannot be opened, so each caller says what that means for it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace game::assetgen {

inline std::optional<std::string> file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace game::assetgen
