// The graph of states that the search of every order of taps finds, and what it proves: the
// states from which the stage's goal is out of reach, the errors met on the way, the shortest
// solution, each told as a play script that reproduces it.
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "explore_state.hpp"

namespace app {

// What one action did to a state.
struct explore_outcome {
    std::string action;  // play-script lines
    state_digest key;    // the state it led to, unless it left the stage
    std::string scene;   // the scene that state shows
    int pr_f = 0;        // the progress last seen in the stage
    bool left = false;
    std::vector<std::string> errors;
};

class explore_graph {
public:
    explore_graph(stage_goal goal) : goal_(goal) {}

    void add_start(const state_digest& key, const std::string& scene, int pr_f);
    // Adds the states that the outcomes of the actions from state id lead to.
    void expand(int id, const std::vector<explore_outcome>& outcomes);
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
    };
    struct error_met {
        int from;
        std::string action;
        std::string line;
    };

    int add(const explore_outcome& o, int parent, place where, bool goal);
    std::string script_to(int id, const std::string& then = "") const;
    std::vector<bool> hopeful() const;

    stage_goal goal_;
    std::vector<state> states_;
    std::unordered_map<state_digest, int, digest_hash> index_;
    int left_ids_[2] = {-1, -1};  // the states outside the stage, with the goal and without
    std::vector<error_met> errors_;
    long actions_ = 0;
    long exits_ = 0;
    std::size_t expanded_ = 0;
};

}  // namespace app
