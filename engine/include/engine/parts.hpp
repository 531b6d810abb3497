// The optional parts an object can carry: an image, a text, an animator and an audio source.
// Parts hold data; the world steps animators and the audio backend plays audio sources.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.hpp"
#include "engine/math.hpp"

namespace engine {

class object;
class audio_backend;

struct image_part {
    std::optional<picture> pic;  // none: the rectangle is filled with the tint alone
    std::string placeholder;     // picture name the stage file gave, e.g. "g0101sc_bed"
    color tint;
    bool catches_taps = false;
};

enum class text_align { left, center, right };

struct text_part {
    std::string text;  // UTF-8, '\n' breaks a line
    color tint{0, 0, 0, 1};
    float size = 32;  // glyph height in world units
    text_align align = text_align::left;
};

// Keyframed animation of the object's local position, scale and image alpha.
struct keyframe {
    float time = 0;
    std::optional<vec2> position;
    std::optional<vec2> scale;
    std::optional<float> alpha;
};

struct animation_state {
    float duration = 0;
    bool loop = false;
    std::vector<keyframe> keys;
};

struct animator_part {
    std::map<std::string, animation_state> states;
    std::string playing;    // "" when idle
    double started_at = 0;  // stage time of the last play
};

struct audio_source_part {
    std::string clip;  // sound resource name
    float volume = 1;
    bool loop = false;
    int voice = -1;  // the backend's handle while it plays, -1 otherwise
};

}  // namespace engine
