// Makes the game's components and the operations that stage files call known to the engine.
#pragma once

#include "engine/registry.hpp"

namespace game {

void register_game(engine::registry& reg);

}  // namespace game
