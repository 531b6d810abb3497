// The stage table: for each stage, the event method its taps call, its fresh start-up, what its
// resume puts back beyond the save, its scene table and the combination rules found in it.
#pragma once

#include <array>
#include <span>
#include <string>

#include "game/main_object.hpp"
#include "game/stages.hpp"

namespace game {

struct scene_entry {
    const char* name;
    int x, y, marker_picture;  // the map marker's spot and picture while the scene shows
};

struct stage_entry {
    void (main_object::*event)(const std::string& en);  // wired in the stage files as "evN"
    void (main_object::*new_start)();
    void (main_object::*resume_displays)();  // null when the save holds all the stage shows
    std::span<const scene_entry> scenes;
    // "A,B,R": icons A and B, in either order of selection and tap, become icon R.
    std::span<const char* const> combinations;
};

// A friend of main_object, so that the table can name its private start-ups.
struct stage_table {
    static const std::array<stage_entry, stage_count> entries;
};

// The entry of a stage; is_stage(stage) must hold.
const stage_entry& stage_at(int stage);

}  // namespace game
