// A folder of finished clips keyed on everything they are made from (the score's text, the
// sound font, the renderer's version), so a build renders only the scores that changed and
// build trees may share one cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/image.hpp"

namespace game::assetgen {

class render_cache {
public:
    // An empty folder disables the cache.
    explicit render_cache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // FNV-1a over the parts, in order, each ended so that "ab"+"c" and "a"+"bc" differ.
    static std::uint64_t key(std::initializer_list<std::string_view> parts);

    std::optional<engine::bytes> find(std::uint64_t key) const;
    void store(std::uint64_t key, const engine::bytes& content) const;

private:
    std::filesystem::path file_for(std::uint64_t key) const;
    std::filesystem::path dir_;
};

}  // namespace game::assetgen
