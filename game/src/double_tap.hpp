// Two taps less than half a second of stage time apart make a double tap (item icons, the map).
#pragma once

namespace game {

// Stage times are sums of frames, so a gap of exactly 0.5 s can come out a hair short of it;
// the slack keeps such a gap from counting as a double tap.
inline bool double_tap(double earlier, double now) { return now - earlier < 0.5 - 1e-9; }

}  // namespace game
