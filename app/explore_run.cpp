// The search of every order of taps in one stage, breadth first. The start state is set up
// once; each state of a level is expanded in a process of its own, forked from the start and
// brought to the state by replaying its shortest way there, and each action is tried in a
// fork of that, so that a state is never rebuilt once per action and the cores share a level.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/scratch_folder.hpp"
#include "explore_state.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game_session.hpp"
#include "play_script.hpp"
#include "runs.hpp"

namespace app {
namespace {

// What one action did to a state.
struct outcome {
    std::string action;
    std::string key;    // the state it led to; empty when it left the stage
    int pr_f = 0;
    std::vector<std::string> errors;
};

struct state {
    std::string key;
    int parent = -1;
    std::string action;  // the action from the parent
    int depth = 0;
    int pr_f = 0;
    bool goal = false;
    bool expanded = false;
};

struct error_met {
    int from;
    std::string action;
    std::string line;
};

// Length-prefixed strings: a key holds commas, newlines and anything a text may show.
void put(std::ostream& out, const std::string& s) { out << s.size() << ':' << s; }
bool get(std::istream& in, std::string& s) {
    std::size_t n = 0;
    char colon = 0;
    if (!(in >> n) || !in.get(colon) || colon != ':') return false;
    s.resize(n);
    return static_cast<bool>(in.read(s.data(), static_cast<std::streamsize>(n)));
}

class search {
public:
    search(const settings& s, engine::world& w, const script_hooks& hooks)
        : world_(w), hooks_(hooks), goal_{s.stage.value_or(1), s.progress}, budget_(s.explore_budget),
          stage_name_(w.stage_name()) {}

    int run(const std::filesystem::path& scratch) {
        auto started = std::chrono::steady_clock::now();
        settle();
        auto& c = game::find_controller(world_);
        add_state(state_key(world_), -1, "", c.pr_f);
        std::size_t level_start = 0;
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        while (level_start < states_.size()) {
            std::size_t level_end = states_.size();
            std::vector<int> level;
            for (std::size_t i = level_start; i < level_end; ++i)
                if (!states_[i].goal && !over_budget()) level.push_back(static_cast<int>(i));
            if (level.empty()) break;
            // Within the budget, the level is expanded in as many states as the budget leaves.
            expand_level(level, cores, scratch, started);
            level_start = level_end;
            if (over_budget()) break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report(seconds);
    }

private:
    bool over_budget() const { return budget_ && static_cast<long>(states_.size()) >= *budget_; }

    int add_state(const std::string& key, int parent, const std::string& action, int pr_f) {
        auto [it, fresh] = index_.try_emplace(key, static_cast<int>(states_.size()));
        if (!fresh) return it->second;
        state st;
        st.key = key;
        st.parent = parent;
        st.action = action;
        st.depth = parent < 0 ? 0 : states_[static_cast<std::size_t>(parent)].depth + 1;
        st.pr_f = pr_f;
        st.goal = goal_.reached(pr_f);
        states_.push_back(std::move(st));
        successors_.emplace_back();
        return it->second;
    }

    std::string way_to(int id) const {
        std::vector<const std::string*> steps;
        for (int at = id; at >= 0 && states_[static_cast<std::size_t>(at)].parent >= 0; at = states_[static_cast<std::size_t>(at)].parent)
            steps.push_back(&states_[static_cast<std::size_t>(at)].action);
        std::string out;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += **it;
        return out;
    }

    void settle() { run_text("settle\n"); }

    // Runs play-script lines on the world; the message when one did not hold.
    std::string run_text(const std::string& text) {
        auto result = run_script(parse_script(text), world_, hooks_);
        return result.status == 0 ? std::string() : result.message;
    }

    // In a forked process: the world brought to the state, every action tried in a fork of it.
    [[noreturn]] void expand_in_child(int id, const std::filesystem::path& file) {
        std::ofstream out(file, std::ios::binary);
        auto replay = run_text(way_to(id) + "settle\n");
        if (!replay.empty()) {
            out << "!";
            put(out, "the way to a state no longer replays: " + replay);
            out.close();
            _exit(0);
        }
        for (auto& action : settled_actions(world_)) {
            out << "+";
            put(out, action);
            out << try_action(action);
        }
        out.close();
        _exit(0);
    }

    // The outcome of one action, written by a fork of the state and read back through a pipe.
    std::string try_action(const std::string& action) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) _exit(3);
        pid_t pid = fork();
        if (pid == 0) {
            close(pipe_ends[0]);
            std::ostringstream out;
            std::size_t log_before = engine::log().lines().size();
            auto failed = run_text(action);
            settle();
            auto& lines = engine::log().lines();
            std::vector<std::string> errors;
            for (std::size_t i = log_before; i < lines.size(); ++i)
                if (error_line(lines[i])) errors.push_back(lines[i]);
            if (!failed.empty()) errors.push_back("the action did not run: " + failed);
            bool left = world_.stage_name() != stage_name_;
            int pr_f = left ? 0 : game::find_controller(world_).pr_f;
            put(out, left ? std::string() : state_key(world_));
            out << ' ' << pr_f << ' ' << errors.size() << ' ';
            for (auto& e : errors) put(out, e);
            auto text = out.str();
            for (std::size_t done = 0; done < text.size();) {
                auto n = write(pipe_ends[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            close(pipe_ends[1]);
            _exit(0);
        }
        close(pipe_ends[1]);
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(pipe_ends[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (text.empty()) {
            std::ostringstream out;
            put(out, "");
            out << " 0 1 ";
            put(out, "the action crashed the game");
            return out.str();
        }
        return text;
    }

    void expand_level(const std::vector<int>& level, unsigned cores, const std::filesystem::path& scratch,
                      std::chrono::steady_clock::time_point started) {
        std::vector<std::vector<outcome>> results(level.size());
        std::unordered_map<pid_t, std::size_t> running;
        std::size_t next = 0;
        auto file_of = [&](std::size_t i) { return scratch / ("state-" + std::to_string(level[i]) + ".out"); };
        while (next < level.size() || !running.empty()) {
            while (next < level.size() && running.size() < cores) {
                std::cout.flush();
                std::cerr.flush();
                pid_t pid = fork();
                if (pid == 0) expand_in_child(level[next], file_of(next));
                running[pid] = next++;
            }
            int status = 0;
            pid_t done = wait(&status);
            if (done < 0) break;
            auto it = running.find(done);
            if (it == running.end()) continue;
            results[it->second] = read_outcomes(file_of(it->second), level[it->second]);
            std::filesystem::remove(file_of(it->second));
            running.erase(it);
        }
        // Merged in the order of the level, so that ids and shortest ways do not depend on timing.
        for (std::size_t i = 0; i < level.size(); ++i) {
            int from = level[i];
            states_[static_cast<std::size_t>(from)].expanded = true;
            for (auto& o : results[i]) {
                ++actions_;
                for (auto& e : o.errors) errors_.push_back({from, o.action, e});
                if (o.key.empty()) {
                    ++exits_;
                    continue;
                }
                int to = add_state(o.key, from, o.action, o.pr_f);
                successors_[static_cast<std::size_t>(from)].push_back(to);
            }
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::size_t queued = 0;
        for (auto& st : states_) queued += !st.expanded && !st.goal;
        std::cerr << "explore: " << states_.size() << " states, " << actions_ << " actions, queue " << queued << ", "
                  << static_cast<long>(static_cast<double>(states_.size()) / std::max(seconds, 1e-3)) << " states/s\n";
    }

    std::vector<outcome> read_outcomes(const std::filesystem::path& file, int from) {
        std::ifstream in(file, std::ios::binary);
        std::vector<outcome> out;
        char mark = 0;
        while (in.get(mark)) {
            if (mark == '!') {
                std::string why;
                get(in, why);
                errors_.push_back({from, "", why});
                break;
            }
            outcome o;
            std::size_t count = 0;
            if (!get(in, o.action) || !get(in, o.key) || !(in >> o.pr_f >> count) || !in.ignore(1)) break;
            for (std::size_t i = 0; i < count; ++i) {
                std::string e;
                if (get(in, e)) o.errors.push_back(e);
            }
            out.push_back(std::move(o));
        }
        if (!in.eof() && out.empty() && mark != '!') errors_.push_back({from, "", "the state's expansion ended early"});
        return out;
    }

    // The play script of the way to a state, with what a run of it should find there.
    std::string script_to(int id) const {
        auto& st = states_[static_cast<std::size_t>(id)];
        std::ostringstream out;
        out << "# hopebox --headless --stage 0" << goal_.stage << " --progress " << goal_.start_progress << " --script FILE\n";
        out << way_to(id) << "settle\nexpect-pr " << st.pr_f << "\n";
        return out.str();
    }

    int report(double seconds) {
        // States that can still reach the goal: the goal states, those not expanded (the budget
        // stopped before them, so they may), and whatever leads to one of them.
        std::vector<std::vector<int>> predecessors(states_.size());
        for (std::size_t from = 0; from < states_.size(); ++from)
            for (int to : successors_[from]) predecessors[static_cast<std::size_t>(to)].push_back(static_cast<int>(from));
        std::vector<bool> hopeful(states_.size(), false);
        std::deque<int> queue;
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (states_[i].goal || !states_[i].expanded) {
                hopeful[i] = true;
                queue.push_back(static_cast<int>(i));
            }
        while (!queue.empty()) {
            int at = queue.front();
            queue.pop_front();
            for (int p : predecessors[static_cast<std::size_t>(at)])
                if (!hopeful[static_cast<std::size_t>(p)]) {
                    hopeful[static_cast<std::size_t>(p)] = true;
                    queue.push_back(p);
                }
        }
        std::vector<int> dead, first_dead;
        for (std::size_t i = 0; i < states_.size(); ++i)
            if (!hopeful[i]) {
                dead.push_back(static_cast<int>(i));
                int parent = states_[i].parent;
                if (parent < 0 || hopeful[static_cast<std::size_t>(parent)]) first_dead.push_back(static_cast<int>(i));
            }

        std::cout << "stage " << goal_.stage << ", progress " << goal_.start_progress << ", goal: " << goal_.describe() << "\n";
        for (std::size_t k = 0; k < first_dead.size(); ++k) {
            std::cout << "dead end " << k + 1 << " of " << first_dead.size() << " (first of its kind; "
                      << states_[static_cast<std::size_t>(first_dead[k])].depth << " actions):\n"
                      << "--- play script ---\n" << script_to(first_dead[k]) << "--- end ---\n";
        }
        for (auto& e : errors_) {
            std::cout << "error: " << e.line << "\n--- play script ---\n" << script_to(e.from) << e.action << "--- end ---\n";
        }
        std::optional<int> solution;
        for (std::size_t i = 0; i < states_.size() && !solution; ++i)
            if (states_[i].goal) solution = static_cast<int>(i);
        if (solution && goal_.open())
            std::cout << "shortest solution (" << states_[static_cast<std::size_t>(*solution)].depth << " actions):\n"
                      << "--- play script ---\n" << script_to(*solution) << "--- end ---\n";
        else if (goal_.open() && !over_budget())
            std::cout << "no way to the goal\n";
        bool complete = !over_budget();
        std::cout << "summary: stage " << goal_.stage << " progress " << goal_.start_progress << ": " << states_.size()
                  << " states, " << actions_ << " actions, " << exits_ << " leave the stage, " << dead.size()
                  << " dead-end states (" << first_dead.size() << " first), " << errors_.size() << " errors, "
                  << static_cast<int>(seconds * 10) / 10.0 << " s"
                  << (complete ? ", complete" : ", stopped by the budget") << "\n";
        bool unreachable = goal_.open() && complete && !solution;
        return dead.empty() && errors_.empty() && !unreachable ? 0 : 1;
    }

    engine::world& world_;
    const script_hooks& hooks_;
    stage_goal goal_;
    std::optional<long> budget_;
    std::string stage_name_;
    std::vector<state> states_;
    std::vector<std::vector<int>> successors_;
    std::unordered_map<std::string, int> index_;
    std::vector<error_met> errors_;
    long actions_ = 0;
    long exits_ = 0;
};

}  // namespace

int run_explore(const settings& s, const data_paths& paths) {
    engine::log().keep_in_memory(true);
    engine::scratch_folder scratch("hopebox-explore");
    std::filesystem::path store_dir = s.data_dir ? *s.data_dir : scratch.path();

    engine::headless_device dev;
    if (s.display) dev.display = *s.display;
    dev.plat = s.platform;
    if (s.system_language) dev.language = *s.system_language;
    engine::simulated_audio audio;

    settings at_stage = s;
    if (!at_stage.stage) at_stage.stage = 1;
    try {
        game_session session(at_stage, paths, store_dir, dev, audio);
        auto& w = session.world();
        w.set_fixed_rate(30);
        session.start();
        script_hooks hooks;
        hooks.step = [&] {
            dev.clock += 1.0 / 30;
            w.step(1.0 / 30);
        };
        hooks.screenshot = [](const std::filesystem::path&) {};
        search explorer(at_stage, w, hooks);
        return explorer.run(scratch.path());
    } catch (const engine::stage_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
