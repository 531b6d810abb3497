// Numbers as the game writes them into move commands and log lines: the shortest form that
// reads back the same, with "." as the decimal point whatever the device's language.
#pragma once

#include <string>

namespace game {

std::string decimal(float v);
std::string decimal(double v);

}  // namespace game
