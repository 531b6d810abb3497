// The stage table: for each stage, the event method its taps call and the names it handles, its fresh start-up, what
// its resume puts back beyond the save, its scene table and the combination rules found in it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/main_object.hpp"
#include "game/stages.hpp"

namespace game {

struct scene_entry {
    const char* name;
    int x, y, marker_picture;  // the map marker's spot and picture while the scene shows
};

struct stage_entry {
    void (main_object::*event)(const std::string& en);  // wired in the stage files as "evN"
    std::vector<std::string> (*event_names)();          // every name the event method has a rule for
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

// The names each stage's rules are wired to, from its tap table.
std::vector<std::string> title_event_names();
std::vector<std::string> stage1_event_names();
std::vector<std::string> stage2_event_names();
std::vector<std::string> stage3_event_names();
std::vector<std::string> stage4_event_names();
std::vector<std::string> stage5_event_names();
std::vector<std::string> stage6_event_names();

// The entry of a stage; is_stage(stage) must hold.
const stage_entry& stage_at(int stage);

}  // namespace game
