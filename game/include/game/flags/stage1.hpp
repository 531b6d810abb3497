// Stage 1's event flags, the bedroom, by what each slot holds.
// The stage's tests read and set the same slots by these names.
#pragma once

namespace game::stage1 {

inline constexpr int room_changed_shown = 0;  // the room-changed message was shown
inline constexpr int driver_b_taken = 1;      // the screwdriver half from the futon is held
inline constexpr int driver_a_taken = 2;      // the screwdriver half from the hope box is held
inline constexpr int tutorial3_shown = 60;    // the map and shrinking panel was shown
inline constexpr int bag_taken = 70;          // large things can be carried from now on

}  // namespace game::stage1
