// The game's texts of several parts (three-language messages, move commands, save texts) are
// split at every ASCII comma, nothing trimmed; an empty part still counts.
#pragma once

#include <string>
#include <vector>

namespace game {

inline std::vector<std::string> comma_fields(const std::string& text) {
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        auto comma = text.find(',', from);
        fields.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) return fields;
        from = comma + 1;
    }
}

}  // namespace game
