// The scene shown and the icon selected, folded. A player walks from scene to scene by the
// arrows and selects one held icon after another without changing anything else, so every
// state of the stage was there again in each scene with each selection: ten to fourteen
// scenes and a dozen items multiplied what the search had to keep and try. The key leaves
// them out, and the search expands the states it so takes as one, its members, at once:
//  - members can reach each other: the scenes folded are those that a tap shows from the
//    first member without changing anything else and that lead back to it (a scene that is
//    only led to, or a window over the scene that catches every tap, makes another state of
//    the same key, entered there: explore_graph.hpp); the selection folds only where every held
//    icon can be selected from every other without two of them combining on the way, which the
//    walk checks. A goal within reach of one member is so of all, and a dead end in one is a
//    dead end in all;
//  - what a tap does depends on the selection only where the rules or the item box ask about
//    it (game/selection_questions.hpp), so a scene's taps are tried with the selection its
//    scene was reached with and, as the questions tell, with each icon asked about and one
//    that was not;
//  - the item box's icons do what they do in any scene (their taps reach the box alone), and
//    so do the buttons along the top and the map: they are tried in the first member's scene,
//    the icons with each selection, and lead to the same state in each scene folded.
// A way that does not lead to the member it should, or a selection the walk does not reach, is
// told as an error: folding it so would not be sound.
#pragma once

#include <string>
#include <vector>

#include "engine/world.hpp"
#include "explore_graph.hpp"
#include "game/save_text.hpp"

namespace app {

// Where a state stands among the members of its folded state.
struct fold_place {
    std::string scene;
    std::string selection;
    // The key holds the selection itself: the held icons do not all reach each other.
    bool selection_apart = false;
};
fold_place place_of(engine::world& w);

// The record without the scene shown, and what follows from it (the other scenes hidden, the
// map marker's picture); what the key then adds: the scenes shown besides and the selection,
// as far as it is not folded.
std::string fold_scene_and_selection(engine::world& w, game::save_record& r);

// The actions a player has at a member by kind, and where the member stands.
struct member_actions {
    std::vector<std::string> arrows;   // a tap on a scene arrow
    std::vector<std::string> scene;    // any other tap in the scene
    std::vector<std::string> icons;    // a tap or double tap on a held icon
    std::vector<std::string> globals;  // a button along the top or the map, with its view
    std::vector<std::string> held;
    fold_place place;
};
member_actions actions_of(engine::world& w, const std::vector<std::string>& actions);

// One action tried at a member: what it led to, the plain action first and then its races, and
// the icons the rules asked about on the way.
struct member_try {
    std::vector<explore_outcome> outcomes;
    std::vector<std::string> asked;
};

// How the walk reaches the members: each is the state that `way` (play-script lines, each
// action followed by the game settled) leads to from the first member.
class member_reach {
public:
    virtual ~member_reach() = default;
    virtual member_actions actions_at(const std::string& way) = 0;
    virtual member_try try_at(const std::string& way, const std::string& action) = 0;
};

// Every outcome of the members of the folded state `key`, each action written from the first
// member, and the scenes folded.
struct member_walk {
    std::vector<explore_outcome> outcomes;
    std::vector<std::string> scenes;
    std::vector<std::string> scene_ways;  // to each scene, with the first selection
};
member_walk walk_members(member_reach& reach, const state_digest& key);

}  // namespace app
