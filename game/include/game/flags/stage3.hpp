// Stage 3's event flags, the kitchen, by what each slot holds, and the answers of its puzzles.
// The stage's tests read and set the same slots by these names.
#pragma once

namespace game::stage3 {

inline constexpr int sink_message_shown = 1;    // 1 once the sink's question was shown
inline constexpr int bottle = 30;               // 0 start, 1 cork in, 2 spoon on
inline constexpr int colour_button = 60;        // + k: the picture button k shows, 0 untouched
inline constexpr int scale_step = 140;          // last reading reached: 0, 20, 10, 5; -1 open
inline constexpr int weights_hint_shown = 141;  // 1 once the weights hint was shown
inline constexpr int objet_place = 150;         // + i: the panel in place i, 0 empty
inline constexpr int oven = 160;                // 0 no dial, 1 idle, 2 running
inline constexpr int oven_door = 161;           // 0 shut, 1 open
inline constexpr int oven_plate = 162;          // see plate_* below

// What lies on the oven's plate.
inline constexpr int plate_empty = 0, plate_mould = 1, plate_mould_cheese = 2, plate_cheese = 3, plate_mouse_cheese = 4,
                     plate_melted = 5;

// The answers of the kitchen's puzzles.
// Colour buttons 1, 3 and 4; button 2 shows picture 4 or was never tapped.
inline constexpr int colour_code[4] = {3, 4, 2, 1};
// The readings the scale must show in turn, each taking away one strip; the last opens it.
inline constexpr int scale_readings[4] = {20, 10, 5, 30};

}  // namespace game::stage3
