// One loudness for every clip: how loud a clip is (the power of its sounding part, in dB below
// full scale), how high its peak, and the levelling that brings music and effects to their
// targets. The sound check measures rendered files with the same yardstick.
#pragma once

#include <cstdint>
#include <vector>

namespace game::assetgen {

// Effects sit below the music even though the music plays at a lower volume than they do.
constexpr double music_loudness_db = -20;
constexpr double effect_loudness_db = -27;
constexpr double peak_ceiling_db = -1;
// Levelling aims this far under the ceiling: the lossy encoding may lift a peak a little.
constexpr double codec_headroom_db = 0.5;
// A clip whose peak would pass the ceiling at its target is kept a little quieter; never more
// than this much below its target.
constexpr double loudness_tolerance_db = 3;

// Samples in -1..1.
std::vector<float> to_unit(const std::vector<std::int16_t>& samples);

// The power of the blocks that sound (within 30 dB of the loudest 20 ms block), in dBFS;
// -inf for silence.
double loudness_db(const std::vector<float>& samples);
double peak_db(const std::vector<float>& samples);

// The samples scaled to the target loudness (or less, to keep the peak under the ceiling),
// as 16-bit PCM.
std::vector<std::int16_t> levelled(const std::vector<float>& samples, double target_db);

}  // namespace game::assetgen
