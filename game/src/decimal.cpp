/*
 * Formats through std::to_chars in the argument's own type, so the float 0.1f gives 0.1, not the
 * digits of its double.
 */
#include "decimal.hpp"

#include <charconv>

namespace game {

namespace {
template <class T>
std::string shortest(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string decimal(float v) { return shortest(v); }
std::string decimal(double v) { return shortest(v); }

}  // namespace game
