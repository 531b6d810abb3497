// Stage files: data/stages/<stage>.json, which may include shared pieces from the shared
// folder with {"include": "piece"} in any list of objects. Parsing checks every field; an
// unknown or malformed one is a stage_error naming the file, the object and the field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object.hpp"
#include "engine/parts.hpp"

namespace engine {

class world;
class registry;

struct image_desc {
    std::string picture;
    color tint;
    bool catches_taps = false;
};

struct component_desc {
    std::string type;
    nlohmann::json settings;
};

struct object_desc {
    std::string file;  // the file the object was written in (a stage or a shared piece)
    std::string name;
    bool active = true;
    bool kept = false;
    vec3 position;
    vec2 size{100, 100};
    vec2 scale{1, 1};
    std::optional<image_desc> image;
    std::optional<text_part> text;
    std::optional<animator_part> animator;
    std::optional<audio_source_part> audio;
    std::vector<std::string> pictures;  // picture slots 1..8
    std::vector<component_desc> components;
    std::vector<call> tap;
    std::vector<object_desc> children;
};

struct stage_desc {
    std::string name;
    std::vector<object_desc> objects;
};

// Reads and checks the structure of a stage file and the pieces it includes.
stage_desc parse_stage_file(const std::filesystem::path& file, const std::filesystem::path& shared_dir);

// Checks the parts that need the game's registry: component types, their settings, the
// operations of tap bindings and their arguments and targets. Builds the objects.
std::vector<std::unique_ptr<object>> build_objects(world& w, const stage_desc& stage);

// Visits every object of a description, depth first.
template <class F>
void for_each_desc(const std::vector<object_desc>& list, F&& f) {
    for (auto& d : list) {
        f(d);
        for_each_desc(d.children, f);
    }
}

}  // namespace engine
