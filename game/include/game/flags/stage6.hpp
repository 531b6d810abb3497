// Stage 6's kept states, by what each slot of s6_c holds: the stage keeps them across stage
// changes, where the event flags would be lost. Its tests read them by these names.
#pragma once

namespace game::stage6 {

// Slots 0 to 5 hold whether card 0 to 5 was taken; this one the player's size and bottles.
inline constexpr int phase = 6;

// The phases, in the order the bottles bring them.
inline constexpr int bridges_gone = 1;
inline constexpr int smaller = 2;
inline constexpr int switch_pressed = 3;
inline constexpr int normal_size = 4;

}  // namespace game::stage6
