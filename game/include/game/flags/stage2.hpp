// Stage 2's event flags, the desk, by what each slot holds, and the answers of its puzzles.
// The stage's tests read and set the same slots by these names.
#pragma once

namespace game::stage2 {

inline constexpr int sharpener = 30;     // 0 no switch … 5 pencil sharpened
inline constexpr int left_dot = 50;      // the chosen dot 1 to 3, 0 for none
inline constexpr int right_dot = 51;     // the chosen dot 4 to 6 as 1 to 3, 0 for none
inline constexpr int calculator = 70;    // ten times the number on the display
inline constexpr int objet = 80;         // 1 once the second part is in; parts 1 to 4 at 81 to 84
inline constexpr int shelf_flute = 90;   // 0 none, 1 half, 2 full
inline constexpr int box_tape = 120;     // 0 taped, 1 pencil on the tape, 2 cut open
inline constexpr int levers = 140;       // levers 1 to 3 at 141 to 143, positions 0 to 5
inline constexpr int dustbin = 150;      // 0 nothing, 1 full lid on the bin, 2 empty lid taken back
inline constexpr int stand_flute = 160;  // 0 none, 1 half, 2 full

// The answers of the desk's puzzles.
inline constexpr int calculator_code = 2783;
inline constexpr int lever_code[3] = {2, 5, 3};      // levers 1 to 3
inline constexpr int objet_faces[4] = {1, 0, 1, 0};  // parts 1 to 4, once the second part is in

}  // namespace game::stage2
