// Numbers of the stage files as floats: a double beyond a float's range cannot be converted
// (the conversion is undefined), so the readers refuse it first.
#pragma once

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

inline bool fits_float(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace engine
