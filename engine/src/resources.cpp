/*
 * Finds files by a "folder/name" path and caches their bytes. The folder picks the extension, and
 * the roots are tried in order, so an earlier root hides the same file in a later one.
 */
#include "engine/resources.hpp"

#include <fstream>
#include <iterator>

namespace engine {

bool resources::valid_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    // Two dots in a row are refused anywhere, so "a..b" is no name either.
    return name.find("..") == std::string_view::npos;
}

std::filesystem::path resources::locate(std::string_view path) const {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {};
    auto folder = path.substr(0, slash);
    auto name = path.substr(slash + 1);
    auto ext = folders_.find(folder);
    if (ext == folders_.end() || !valid_name(name)) return {};
    std::string file = std::string(name) + ext->second;
    for (auto& root : roots_) {
        auto candidate = root / std::string(folder) / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool resources::exists(std::string_view path) const { return !locate(path).empty(); }

std::shared_ptr<const bytes> resources::load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = locate(path);
    // A failed load is not cached, so the next call looks on the disk again.
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto data = std::make_shared<const bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    cache_.emplace(std::string(path), data);
    return data;
}

void resources::release_unused() {
    // A count of 1 means that only the cache still holds the bytes.
    std::erase_if(cache_, [](auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
