// Makes the game's components and the operations that stage files call known to the engine.
#pragma once

#include "engine/registry.hpp"
#include "game/kept_fields.hpp"

namespace game {

// kept outlives the registry's every stage: each stage's controller works on it.
void register_game(engine::registry& reg, kept_fields& kept);

}  // namespace game
