// Synthesised placeholder sounds: what each clip is (its plan, from its hint or its name) and
// its samples, mono at 22050 Hz.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/image.hpp"

#include "hints.hpp"

namespace game::assetgen {

constexpr int sample_rate = 22050;

struct sound_plan {
    sound_kind kind = sound_kind::blip;
    double pitch = 440;  // Hz: the note, the blip's start, the music's key note, the noise's hum
    double seconds = 0.3;
    std::uint64_t seed = 0;  // varies melodies and noise between clips of the same kind
};

// The eight xylophone notes, C5 to C6, in Hz.
extern const double xylophone_notes[8];

// The plan for a clip: the hint's fields win, the rest follows the name. "BGM" in the name is
// looping music of at least 20 s; "mokkin" and a note ("C5", "do".."si", or 1..8, or 0..7 when
// mokkin_zero_based) is that xylophone note; "soujiki" (the vacuum) is 9 s of noise; anything
// else is a short blip whose pitch and length are hashed from the name.
sound_plan plan_for(std::string_view name, const sound_hint* hint, bool mokkin_zero_based = false);

// The note index 0..7 a xylophone clip's name carries, or -1 when it carries none.
int mokkin_note(std::string_view name, bool zero_based = false);

// Mono samples at sample_rate; never all silence (throws std::logic_error if it would be).
std::vector<std::int16_t> synthesise(const sound_plan& plan);

}  // namespace game::assetgen
