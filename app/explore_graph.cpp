#include "explore_graph.hpp"

#include <deque>
#include <map>

namespace app {
namespace {

// The keys of the two states outside the stage; no save text starts with a control character.
const std::string left_with_goal = "\x01left the stage with the goal reached";
const std::string left_without_goal = "\x01left the stage";

// How many dead ends and errors are printed whole; the summary counts them all.
constexpr std::size_t shown = 5;

std::string scene_of(const std::string& key) {
    // The save text's third field is the scene shown.
    auto a = key.find(',');
    auto b = a == std::string::npos ? a : key.find(',', a + 1);
    auto c = b == std::string::npos ? b : key.find(',', b + 1);
    return c == std::string::npos ? std::string() : key.substr(b + 1, c - b - 1);
}

}  // namespace

int explore_graph::add(const std::string& key, int parent, const std::string& action, int pr_f, bool goal, bool final) {
    auto [it, fresh] = index_.try_emplace(key, static_cast<int>(states_.size()));
    if (!fresh) return it->second;
    state st;
    st.key = key;
    st.parent = parent;
    st.action = action;
    st.depth = parent < 0 ? 0 : states_[static_cast<std::size_t>(parent)].depth + 1;
    st.pr_f = pr_f;
    st.goal = goal;
    st.expanded = final;
    states_.push_back(std::move(st));
    return it->second;
}

void explore_graph::add_start(const std::string& key, int pr_f) { add(key, -1, "", pr_f, false, false); }

void explore_graph::expand(int id, const std::vector<explore_outcome>& outcomes) {
    states_[static_cast<std::size_t>(id)].expanded = true;
    ++expanded_;
    for (auto& o : outcomes) {
        ++actions_;
        for (auto& e : o.errors) add_error(id, o.action, e);
        bool goal = goal_.reached(o.pr_f, o.left);
        int to;
        if (o.left) {
            ++exits_;
            to = add(goal ? left_with_goal : left_without_goal, id, o.action, o.pr_f, goal, true);
        } else {
            to = add(o.key, id, o.action, o.pr_f, goal, false);
        }
        states_[static_cast<std::size_t>(id)].next.push_back(to);
    }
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

std::string explore_graph::way_to(int id) const {
    std::vector<const std::string*> steps;
    for (int at = id; at >= 0 && states_[static_cast<std::size_t>(at)].parent >= 0;
         at = states_[static_cast<std::size_t>(at)].parent)
        steps.push_back(&states_[static_cast<std::size_t>(at)].action);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += **it;
    return out;
}

std::string explore_graph::script_to(int id, const std::string& then) const {
    auto& st = states_[static_cast<std::size_t>(id)];
    std::string out = "#! --stage 0" + std::to_string(goal_.stage) + " --progress " +
                      std::to_string(goal_.start_progress) + "\n" + way_to(id) + then + "settle\n";
    if (then.empty() && !st.key.empty() && st.key[0] != '\x01')
        out += "expect-scene " + scene_of(st.key) + "\nexpect-pr " + std::to_string(st.pr_f) + "\n";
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
        if (hope[i] || states_[i].key == left_without_goal) continue;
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
