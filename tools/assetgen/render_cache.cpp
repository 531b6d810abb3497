/*
 * Keeps finished clips as files named after a 64-bit hash of their inputs. The key picks the file
 * that store writes and find reads back; with an empty folder find always misses and store does
 * nothing.
 */
#include "render_cache.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "output_sync.hpp"

namespace game::assetgen {

std::uint64_t render_cache::key(std::initializer_list<std::string_view> parts) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (auto part : parts) {
        for (char c : part) mix(static_cast<unsigned char>(c));
        mix(0);
    }
    return h;
}

std::filesystem::path render_cache::file_for(std::uint64_t key) const {
    char name[32];
    // Zero-padded to sixteen digits, so names have equal length; with ".ogg" and the terminator
    // that is 21 bytes.
    std::snprintf(name, sizeof name, "%016llx.ogg", static_cast<unsigned long long>(key));
    return dir_ / name;
}

std::optional<engine::bytes> render_cache::find(std::uint64_t key) const {
    if (dir_.empty()) return std::nullopt;
    std::ifstream in(file_for(key), std::ios::binary);
    if (!in) return std::nullopt;
    engine::bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as a miss.
    if (content.empty()) return std::nullopt;
    return content;
}

void render_cache::store(std::uint64_t key, const engine::bytes& content) const {
    if (!dir_.empty()) write_if_changed(file_for(key), content);
}

}  // namespace game::assetgen
