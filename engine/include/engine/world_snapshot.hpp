// A world at rest copied in memory, to be put back in place: a run that tries many taps from
// one state (the search of every order of taps) returns to the state after each of them
// without loading the stage again or copying the process. At rest means that no routine runs
// and no input waits: where a routine stands in its code cannot be copied.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/parts.hpp"

namespace engine {

class object;
class world;

class world_snapshot {
private:
    friend class world;

    struct component_copy {
        bool started = false;
        std::unique_ptr<component_state> state;
    };
    struct object_copy {
        object* o = nullptr;
        bool active = true;
        vec3 position;
        vec3 scale;
        vec2 size;
        std::optional<image_part> image;
        std::optional<text_part> text;
        std::optional<std::pair<std::string, double>> animation;  // the state playing and its start
        std::optional<audio_source_part> audio;
        std::vector<object*> children;  // in child order
        std::vector<component_copy> components;
    };

    std::vector<object_copy> objects_;
    std::uint64_t loads_ = 0;  // the stage loads before it: objects come and go only with one
    std::vector<object*> animating_;
    std::string stage_name_;
    std::optional<std::string> pending_stage_;
    double stage_time_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t stage_frames_ = 0;
    std::string text_language_;
};

}  // namespace engine
