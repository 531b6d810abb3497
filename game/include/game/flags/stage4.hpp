// Stage 4's event flags, the floor, by what each slot holds, and the answers of its puzzles.
// The stage's tests read and set the same slots by these names.
#pragma once

namespace game::stage4 {

inline constexpr int power = 30;           // 0 bare outlet … 3 plug in, 4 cleaner running, 5 sucked in
inline constexpr int light_taken = 31;     // 1 once the light by the outlet was picked up
inline constexpr int fruit_lock = 40;      // 1 once open; fruit buttons 1 to 4 at 41 to 44
inline constexpr int bucket = 50;          // 0 start, 1 handle on, 2 tipped, 3 scrubbed once
inline constexpr int robot = 60;           // 0 start, 1 handle off, 2 cup out
inline constexpr int cup_cover = 61;       // 1 once the cover was slid away
inline constexpr int colour_box = 70;      // colour buttons 1 to 5 at 71 to 75
inline constexpr int figures = 120;        // 1 once solved; stands 1 to 4 at 121 to 124
inline constexpr int robot_code = 160;     // 1 once the lid read 4793; digits at 161 to 164
inline constexpr int robot_battery = 166;  // 1 once the battery is in

// The answers of the floor's puzzles.
inline constexpr int fruit_code[4] = {1, 2, 3, 1};      // apple, banana, grape, apple
inline constexpr int robot_lid_code[4] = {4, 7, 9, 3};  // the digits on the lid
inline constexpr int colour_code[5] = {1, 6, 5, 2, 4};  // colour buttons 1 to 5
inline constexpr int figure_order[4] = {3, 1, 2, 4};    // the figure on stands 1 to 4

}  // namespace game::stage4
