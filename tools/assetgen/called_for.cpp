/*
 * Turns the JSON list of wanted sounds into structs, then holds them against the clips the stages
 * name. A parse fault, a missing key and a wrong type all leave as the same exception type.
 */
#include "called_for.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game::assetgen {

std::vector<called_sound> read_called_for(const std::filesystem::path& file) {
    std::vector<called_sound> out;
    std::ifstream in(file);
    if (!in) return out;
    try {
        auto doc = nlohmann::json::parse(in);
        for (auto& entry : doc.at("sounds"))
            out.push_back({entry.at("what").get<std::string>(), entry.at("clips").get<std::vector<std::string>>()});
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return out;
}

std::vector<called_sound> unplayed(const std::vector<called_sound>& called, const catalogue& names) {
    std::vector<called_sound> out;
    for (auto& s : called) {
        called_sound missing{s.what, {}};
        for (auto& clip : s.clips)
            if (!names.sounds.contains(clip)) missing.clips.push_back(clip);
        // With clips a and b of which the stages name only a, the entry comes back holding b
        // alone.
        if (s.clips.empty() || !missing.clips.empty()) out.push_back(std::move(missing));
    }
    return out;
}

}  // namespace game::assetgen
