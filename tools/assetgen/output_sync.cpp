/*
 * Compares new bytes with the disk before writing, and sweeps a folder against a set of names.
 * Neither function keeps state, so the caller supplies the order: remove_stale takes the full set
 * of names to keep and belongs after the last write.
 */
#include "output_sync.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace game::assetgen {

namespace {

// A missing file sets ec and counts as different instead of throwing; comparing sizes first avoids
// reading a file that cannot match.
bool holds(const std::filesystem::path& file, const engine::bytes& content) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size != content.size()) return false;
    std::ifstream in(file, std::ios::binary);
    engine::bytes existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return existing == content;
}

}  // namespace

bool write_if_changed(const std::filesystem::path& file, const engine::bytes& content) {
    if (holds(file, content)) return false;
    std::filesystem::create_directories(file.parent_path());
    auto temporary = file;
    // "a.png" becomes "a.png.tmp" in the same folder, so the rename stays within one file system.
    temporary += ".tmp";
    {
        // The block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        if (!out) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, file);
    return true;
}

std::vector<std::filesystem::path> remove_stale(const std::filesystem::path& dir, std::string_view extension,
                                                const std::set<std::string, std::less<>>& keep) {
    std::vector<std::filesystem::path> removed;
    if (!std::filesystem::is_directory(dir)) return removed;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto& path = entry.path();
        if (!entry.is_regular_file() || path.extension() != extension) continue;
        if (keep.contains(path.stem().string())) continue;
        // Paths are gathered first and deleted after the loop, so the folder does not change while
        // it is being iterated.
        removed.push_back(path);
    }
    std::sort(removed.begin(), removed.end());
    for (auto& path : removed) std::filesystem::remove(path);
    return removed;
}

}  // namespace game::assetgen
