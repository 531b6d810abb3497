// Stage 5's event flags, the garden and the little house, by what each slot holds, and the
// answers of its puzzles.
// The stage's tests read and set the same slots by these names.
#pragma once

namespace game::stage5 {

inline constexpr int origami_buttons = 30;  // buttons 1 to 4 at 31 to 34, pictures 1 to 4 (0 untouched)
inline constexpr int light_lid = 50;        // 0 closed, 1 open, 2 battery in
inline constexpr int tune = 60;             // the last six keys struck, newest last
inline constexpr int strike_lock = 61;      // 1 while a strike still rings
inline constexpr int last_key = 62;         // the key struck last, 0 for none
inline constexpr int folds = 90;            // folds of the paper plane made so far
inline constexpr int pin_dials = 100;       // dials 1 to 3 at 101 to 103, 0 to 10
inline constexpr int ball = 110;            // 0 not set, 1 to 3 on that spot, 4 thrown
inline constexpr int door = 120;            // 0 locked, 1 unlocked, 2 locked behind, 3 opened from inside
inline constexpr int fire_switches = 160;   // switches 1 to 4 at 161 to 164, 1 to 9 (0 untouched)
inline constexpr int launcher = 170;        // 0 not ready, 1 ready, 2 frame, 3 strung, 4 plane loaded
inline constexpr int kitchen_solved = 190;  // 1 once the six objects face the right way
inline constexpr int kitchen_turns = 190;   // objects 1 to 6 at 191 to 196, turns modulo 4

// The answers of the garden's puzzles.
inline constexpr int pin_code[3] = {5, 10, 7};              // pin dials 1 to 3
inline constexpr int origami_code[4] = {1, 4, 2, 3};        // origami buttons 1 to 4
inline constexpr int tune_code = 473572;                    // the last six keys, first struck first
inline constexpr int fireplace_code[4] = {7, 5, 3, 1};      // fireplace switches 1 to 4
inline constexpr int kitchen_code[6] = {2, 0, 3, 0, 0, 1};  // quarter turns of objects 1 to 6

}  // namespace game::stage5
