// Names that the stage files number: prefix + k, as in "g0207it_" + 0 to 9.
#pragma once

#include <string>

namespace game {

inline std::string numbered(const std::string& prefix, int k) { return prefix + std::to_string(k); }

}  // namespace game
