#include "explore_graph.hpp"

#include <algorithm>
#include <deque>
#include <map>

namespace app {
namespace {

// How many dead ends and errors are printed whole; the summary counts them all.
constexpr std::size_t shown = 5;

}  // namespace

int explore_graph::same_key_state(const explore_outcome& o, int parent, bool goal) {
    auto it = index_.find(o.key);
    if (it == index_.end()) return -1;
    int last = -1;
    for (int id = it->second; id >= 0; id = states_[static_cast<std::size_t>(id)].same_key_next) {
        auto& st = states_[static_cast<std::size_t>(id)];
        if (st.expanded && (!st.folded || (st.folded & scene_bit(o.scene)))) return id;
        // Not expanded yet, this state is taken to stand for the scene too, until its expansion
        // tells; a goal stands for every scene.
        if (!st.expanded) {
            if (st.scene != o.scene && !st.goal && !goal) pending_[id].push_back({parent, o.scene, o.action, o.pr_f});
            return id;
        }
        last = id;
    }
    return -2 - last;
}

int explore_graph::add(const explore_outcome& o, int parent, place where, bool goal) {
    int fresh_id = static_cast<int>(states_.size());
    if (where == place::in_stage) {
        int found = same_key_state(o, parent, goal);
        if (found >= 0) return found;
        // Another state of a key met before: linked after the last.
        if (found < -1) states_[static_cast<std::size_t>(-2 - found)].same_key_next = fresh_id;
        else index_.emplace(o.key, fresh_id);
    } else {
        int& id = left_ids_[where == place::left_with_goal ? 0 : 1];
        if (id >= 0) return id;
        id = fresh_id;
    }
    state st;
    st.key = o.key;
    st.scene = o.scene;
    st.where = where;
    st.parent = parent;
    st.action = o.action;
    st.depth = parent < 0 ? 0 : states_[static_cast<std::size_t>(parent)].depth + 1;
    st.pr_f = o.pr_f;
    st.goal = goal;
    st.expanded = where != place::in_stage;
    states_.push_back(std::move(st));
    return fresh_id;
}

void explore_graph::add_start(const state_digest& key, const std::string& scene, int pr_f) {
    explore_outcome start;
    start.key = key;
    start.scene = scene;
    start.pr_f = pr_f;
    add(start, -1, place::in_stage, false);
}

void explore_graph::expand(int id, const std::vector<explore_outcome>& outcomes, const std::vector<std::string>& scenes,
                           const std::vector<std::string>& scene_ways) {
    auto& st = states_[static_cast<std::size_t>(id)];
    st.expanded = true;
    ++expanded_;
    for (auto& s : scenes) st.folded |= scene_bit(s);
    enter_elsewhere(id);
    for (auto& o : outcomes) {
        ++actions_;
        for (auto& e : o.errors) add_error(id, o.action, e);
        bool goal = goal_.reached(o.pr_f, o.left);
        if (o.left) ++exits_;
        auto where = !o.left ? place::in_stage : goal ? place::left_with_goal : place::left_without_goal;
        int to = add(o, id, where, goal);
        states_[static_cast<std::size_t>(id)].next.push_back(to);
        // A state's own members need no edge.
        if (where != place::in_stage || !o.every_scene || to == id) continue;
        // Tried in the first scene, the action leads to the same in each scene folded, by the
        // way there first; where the state it led to does not stand for that scene, another does.
        for (std::size_t k = 0; k < scenes.size() && k < scene_ways.size(); ++k) {
            if (scenes[k] == o.scene) continue;
            auto there = o;
            there.scene = scenes[k];
            there.action = scene_ways[k] + o.action;
            // An edge for each, since an entry the state turns out not to stand for is moved.
            // (Added first: a new state may move the states in memory.)
            int elsewhere = add(there, id, where, goal);
            states_[static_cast<std::size_t>(id)].next.push_back(elsewhere);
        }
    }
    drop_repeated_edges(id);
}

void explore_graph::drop_repeated_edges(int id) {
    // Members of the state lead back to it, and many actions lead to the same state; an edge to
    // a state not yet expanded stays as often as it was met, one for each entry it may move.
    auto& next = states_[static_cast<std::size_t>(id)].next;
    std::vector<int> kept;
    for (int to : next) {
        bool settled = states_[static_cast<std::size_t>(to)].expanded;
        if (settled && (to == id || std::find(kept.begin(), kept.end(), to) != kept.end())) continue;
        kept.push_back(to);
    }
    kept.shrink_to_fit();
    next = std::move(kept);
}

void explore_graph::enter_elsewhere(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto entries = std::move(it->second);
    pending_.erase(it);
    // Copied: a new state may move the states in memory.
    const auto folded = states_[static_cast<std::size_t>(id)].folded;
    const auto key = states_[static_cast<std::size_t>(id)].key;
    if (!folded) return;
    for (auto& e : entries) {
        if (folded & scene_bit(e.scene)) continue;
        explore_outcome o;
        o.key = key;
        o.scene = e.scene;
        o.action = e.action;
        o.pr_f = e.pr_f;
        int to = add(o, e.parent, place::in_stage, false);
        auto& next = states_[static_cast<std::size_t>(e.parent)].next;
        if (auto edge = std::find(next.begin(), next.end(), id); edge != next.end()) *edge = to;
    }
}

std::uint64_t explore_graph::scene_bit(const std::string& scene) {
    auto [it, fresh] = scene_bits_.try_emplace(scene, static_cast<int>(scene_bits_.size()));
    // Beyond 64 scenes the last bit stands for all the rest, and the check grows coarse.
    return std::uint64_t{1} << std::min(it->second, 63);
}

void explore_graph::add_error(int from, const std::string& action, const std::string& line) {
    errors_.push_back({from, action, line});
}

bool explore_graph::needs_expanding(int id) const {
    auto& st = states_[static_cast<std::size_t>(id)];
    return !st.expanded && !st.goal;
}

std::size_t explore_graph::queued() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < states_.size(); ++i) n += needs_expanding(static_cast<int>(i));
    return n;
}

std::vector<explore_graph::step> explore_graph::steps_to(int id) const {
    std::vector<step> out;
    for (int at = id; at >= 0 && states_[static_cast<std::size_t>(at)].parent >= 0;
         at = states_[static_cast<std::size_t>(at)].parent)
        out.push_back({at, states_[static_cast<std::size_t>(at)].action});
    std::reverse(out.begin(), out.end());
    return out;
}

std::string explore_graph::way_to(int id) const {
    std::string out;
    for (auto& s : steps_to(id)) out += s.action + "settle\n";
    return out;
}

std::string explore_graph::script_to(int id, const std::string& then) const {
    auto& st = states_[static_cast<std::size_t>(id)];
    std::string out = "#! --stage 0" + std::to_string(goal_.stage) + " --progress " +
                      std::to_string(goal_.start_progress) + "\n" + way_to(id) + then + "settle\n";
    if (then.empty() && st.where == place::in_stage)
        out += "expect-scene " + st.scene + "\nexpect-pr " + std::to_string(st.pr_f) + "\n";
    return out;
}

std::vector<bool> explore_graph::hopeful() const {
    // Hopeful: the goal states, the states the budget left unexpanded (they may yet reach it),
    // and every state with a way to one of them.
    std::vector<std::vector<int>> before(states_.size());
    for (std::size_t from = 0; from < states_.size(); ++from)
        for (int to : states_[from].next) before[static_cast<std::size_t>(to)].push_back(static_cast<int>(from));
    std::vector<bool> out(states_.size(), false);
    std::deque<int> queue;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].goal || !states_[i].expanded) {
            out[i] = true;
            queue.push_back(static_cast<int>(i));
        }
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (int p : before[static_cast<std::size_t>(at)])
            if (!out[static_cast<std::size_t>(p)]) {
                out[static_cast<std::size_t>(p)] = true;
                queue.push_back(p);
            }
    }
    return out;
}

int explore_graph::report(std::ostream& out, double seconds, bool stopped_by_budget) const {
    auto hope = hopeful();
    std::size_t dead = 0;
    std::vector<int> first_dead;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (hope[i] || states_[i].where == place::left_without_goal) continue;
        ++dead;
        int parent = states_[i].parent;
        if (parent < 0 || hope[static_cast<std::size_t>(parent)]) first_dead.push_back(static_cast<int>(i));
    }

    out << "stage " << goal_.stage << ", progress " << goal_.start_progress << ", goal: " << goal_.describe() << "\n";
    for (std::size_t k = 0; k < first_dead.size() && k < shown; ++k)
        out << "dead end " << k + 1 << " of " << first_dead.size() << " after "
            << states_[static_cast<std::size_t>(first_dead[k])].depth << " actions:\n--- play script ---\n"
            << script_to(first_dead[k]) << "--- end ---\n";
    // Each error once, with the shortest way that meets it (the errors come in breadth-first order).
    std::map<std::string, std::size_t> error_kinds;
    for (auto& e : errors_) {
        if (error_kinds[e.line]++ || error_kinds.size() > shown) continue;
        out << "error: " << e.line << "\n--- play script ---\n" << script_to(e.from, e.action) << "--- end ---\n";
    }
    bool solved = false;
    for (std::size_t i = 0; i < states_.size() && !solved; ++i)
        if (states_[i].goal) {
            solved = true;
            out << "shortest solution (" << states_[i].depth << " actions):\n--- play script ---\n"
                << script_to(static_cast<int>(i)) << "--- end ---\n";
        }
    bool unreachable = !solved && !stopped_by_budget;
    if (unreachable) out << "no way to the goal\n";
    // Every way shorter than the shallowest state left unexpanded has been tried to its end.
    int tried = -1;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (needs_expanding(static_cast<int>(i)) && (tried < 0 || states_[i].depth < tried)) tried = states_[i].depth;
    out << "summary: stage " << goal_.stage << " progress " << goal_.start_progress << ": " << states_.size()
        << " states, " << actions_ << " actions, "
        << (tried < 0 ? std::string("every way tried")
                      : "every way of up to " + std::to_string(tried) + " actions tried")
        << ", " << static_cast<long>(seconds) << " s, " << dead << " dead-end states (" << first_dead.size()
        << " first), " << errors_.size() << " errors (" << error_kinds.size() << " kinds), " << exits_
        << " actions leave the stage" << (stopped_by_budget ? ", stopped by the budget" : ", complete") << "\n";
    return dead == 0 && errors_.empty() && !unreachable ? 0 : 1;
}

}  // namespace app
