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
        for (auto& entry : doc.at("sounds")) {
            called_sound s{entry.at("what").get<std::string>(), std::nullopt};
            if (!entry.at("clip").is_null()) s.clip = entry.at("clip").get<std::string>();
            out.push_back(std::move(s));
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return out;
}

std::vector<called_sound> unplayed(const std::vector<called_sound>& called, const catalogue& names) {
    std::vector<called_sound> out;
    for (auto& s : called)
        if (!s.clip || !names.sounds.contains(*s.clip)) out.push_back(s);
    return out;
}

}  // namespace game::assetgen
