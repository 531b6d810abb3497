// The graph of states that the search of every order of taps finds, and what it proves: the
// states from which the stage's goal is out of reach, the errors met on the way, the shortest
// solution, each told as a play script that reproduces it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "explore_state.hpp"

namespace app {

// What one action did to a state.
struct explore_outcome {
    std::string action;            // play-script lines
    state_digest key;              // the state it led to, unless it left the stage
    std::string scene;             // the scene that state shows
    std::string selection;         // and the icon selected there
    bool selection_apart = false;  // the key holds the selection
    // The action was tried in the first scene for all the scenes of the state it was taken
    // from (explore_members.hpp): the state it leads to is entered in each of them.
    bool every_scene = false;
    int pr_f = 0;  // the progress last seen in the stage
    bool left = false;
    std::vector<std::string> errors;
};

class explore_graph {
public:
    explore_graph(stage_goal goal) : goal_(goal) {}

    void add_start(const state_digest& key, const std::string& scene, int pr_f);
    // Adds the states that the outcomes of the actions from state id lead to. Where scenes fold
    // (explore_members.hpp), `scenes` are those the state stands for and `scene_ways` the way
    // from its first scene to each, with the first selection.
    void expand(int id, const std::vector<explore_outcome>& outcomes, const std::vector<std::string>& scenes = {},
                const std::vector<std::string>& scene_ways = {});
    void add_error(int from, const std::string& action, const std::string& line);

    bool needs_expanding(int id) const;
    std::size_t size() const { return states_.size(); }
    std::size_t expanded() const { return expanded_; }
    std::size_t queued() const;
    long actions() const { return actions_; }
    const state_digest& key_of(int id) const { return states_[static_cast<std::size_t>(id)].key; }
    // The shortest way from the start to state id: each state on it after the start, with the
    // action that leads there from the one before.
    struct step {
        int id;
        std::string action;
    };
    std::vector<step> steps_to(int id) const;
    // The same as play-script lines: each action, then the game settled, as the search takes it.
    std::string way_to(int id) const;

    // Prints the dead ends, the errors, the shortest solution and the summary line; the exit
    // status: 0 when every state can still reach the goal and no error was met.
    int report(std::ostream& out, double seconds, bool stopped_by_budget) const;

private:
    enum class place { in_stage, left_with_goal, left_without_goal };
    struct state {
        state_digest key;
        std::string scene;
        place where = place::in_stage;
        int parent = -1;
        std::string action;  // the action from the parent
        int depth = 0;
        int pr_f = 0;
        bool goal = false;
        bool expanded = false;
        std::vector<int> next;
        // Where scenes fold (explore_members.hpp), the scenes the state stands for, one bit a
        // scene, once expanded; and the next state of the same key, entered in a scene that
        // this one does not reach and come back from.
        std::uint64_t folded = 0;
        int same_key_next = -1;
    };
    struct error_met {
        int from;
        std::string action;
        std::string line;
    };

    int add(const explore_outcome& o, int parent, place where, bool goal);
    // The state of the outcome's key that stands for its scene: expanded and folding it, or
    // not yet expanded (entered in another scene, it is checked once expanded); -1 for a key
    // not met, -2 - the last state of the key when none stands for the scene.
    int same_key_state(const explore_outcome& o, int parent, bool goal);
    // The entries of a state just expanded in scenes it does not fold: each leads to another
    // state of the key instead.
    void enter_elsewhere(int id);
    void drop_repeated_edges(int id);
    std::uint64_t scene_bit(const std::string& scene);
    std::string script_to(int id, const std::string& then = "") const;
    std::vector<bool> hopeful() const;

    stage_goal goal_;
    std::vector<state> states_;
    std::unordered_map<state_digest, int, digest_hash> index_;
    int left_ids_[2] = {-1, -1};  // the states outside the stage, with the goal and without
    std::vector<error_met> errors_;
    std::unordered_map<std::string, int> scene_bits_;
    struct entry {
        int parent;
        std::string scene, action;
        int pr_f;
    };
    std::unordered_map<int, std::vector<entry>> pending_;
    long actions_ = 0;
    long exits_ = 0;
    std::size_t expanded_ = 0;
};

}  // namespace app
