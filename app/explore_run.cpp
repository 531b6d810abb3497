// The search of every order of taps in one stage, breadth first. The start state is set up
// once in each of a few worker processes, one a core; a worker expands a state in a forked
// copy of its start, brought to the state by replaying its shortest way there (exact, down to
// what no save text holds), and tries each action in a fork of that copy, so that a state is
// rebuilt once, not once per action. A tap that starts something timed without the input
// blocker is also tried with a second tap inside it, at chosen moments, so that races are found.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/scratch_folder.hpp"
#include "explore_graph.hpp"
#include "explore_state.hpp"
#include "explore_workers.hpp"
#include "fork_call.hpp"
#include "game/main_object.hpp"
#include "game_session.hpp"
#include "play_script.hpp"
#include "runs.hpp"

namespace app {
namespace {

// Moments after a tap at which a second tap is tried while what it started still runs: within
// the sparkle of a new item, and within the card trade or a move.
constexpr const char* race_waits[] = {"0.1", "1"};

// Length-prefixed strings: a key holds commas, newlines and anything a text may show.
void put(std::ostream& out, const std::string& s) { out << s.size() << ':' << s; }
bool get(std::istream& in, std::string& s) {
    std::size_t n = 0;
    char colon = 0;
    if (!(in >> n) || !in.get(colon) || colon != ':') return false;
    s.resize(n);
    return static_cast<bool>(in.read(s.data(), static_cast<std::streamsize>(n)));
}

void put(std::ostream& out, const explore_outcome& o) {
    put(out, o.action);
    put(out, o.key);
    out << o.pr_f << ' ' << o.left << ' ' << o.errors.size() << ' ';
    for (auto& e : o.errors) put(out, e);
}

std::vector<explore_outcome> read_outcomes(const std::string& text) {
    std::istringstream in(text);
    std::vector<explore_outcome> out;
    for (explore_outcome o; get(in, o.action);) {
        std::size_t count = 0;
        if (!get(in, o.key) || !(in >> o.pr_f >> o.left >> count) || !in.ignore(1)) break;
        o.errors.resize(count);
        for (auto& e : o.errors) get(in, e);
        out.push_back(std::move(o));
        o = {};
    }
    return out;
}

class search {
public:
    search(const settings& s, engine::world& w, script_hooks& hooks)
        : world_(w),
          hooks_(hooks),
          graph_({s.stage.value_or(1), s.progress}),
          budget_(s.explore_budget),
          seconds_(s.explore_seconds) {
        // The progress is followed frame by frame, so that one that leaves the stage (the ending
        // returns to the title) is still known.
        // Once the stage asks to be left, time stands still: nothing after it belongs to it.
        auto step = hooks_.step;
        hooks_.step = [this, step] {
            if (world_.requested_stage()) return;
            step();
            last_pr_f_ = game::find_controller(world_).pr_f;
        };
    }

    int run() {
        auto started = std::chrono::steady_clock::now();
        run_text("settle\n");
        auto start_key = state_key(world_);
        graph_.add_start(start_key, last_pr_f_);
        unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::unique_ptr<explore_worker>> workers;
        for (unsigned i = 0; i < cores; ++i) {
            workers.push_back(std::make_unique<explore_worker>());
            // A worker that does not set up the very same start would search another stage.
            if (workers.back()->ask("") != start_key)
                throw std::runtime_error("a worker of the search did not reach the same start");
        }
        for (std::size_t level_start = 0; level_start < graph_.size();) {
            std::size_t level_end = graph_.size();
            std::vector<int> level;
            for (std::size_t i = level_start; i < level_end; ++i)
                if (graph_.needs_expanding(static_cast<int>(i)) && !over_budget(level.size()))
                    level.push_back(static_cast<int>(i));
            if (level.empty()) break;
            expand_level(level, workers, started);
            level_start = level_end;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return graph_.report(std::cout, seconds, budget_stopped_);
    }

    // A worker's life: it tells its start, then brings back each state whose way it is given
    // and answers with the outcomes of its actions, until its jobs end.
    int serve() {
        run_text("settle\n");
        auto job = read_message(worker_jobs_fd);
        if (!job || !write_message(worker_answers_fd, state_key(world_))) return 0;
        while ((job = read_message(worker_jobs_fd))) {
            auto outcomes = fork_call([&] {
                auto replay = run_text(*job + "settle\n");
                if (!replay.empty()) throw std::runtime_error(replay);
                return expand_here();
            });
            if (!write_message(worker_answers_fd, outcomes ? "1" + *outcomes : "0")) break;
        }
        return 0;
    }

private:
    bool over_budget(std::size_t more) {
        if (budget_ && static_cast<long>(graph_.size() + more) >= *budget_) budget_stopped_ = true;
        return budget_stopped_;
    }
    bool out_of_time(std::chrono::steady_clock::time_point started) {
        if (seconds_ && std::chrono::steady_clock::now() - started > std::chrono::duration<double>(*seconds_))
            budget_stopped_ = true;
        return budget_stopped_;
    }

    // Runs play-script lines on the world; the message when one did not hold.
    std::string run_text(const std::string& text) {
        auto result = run_script(parse_script(text), world_, hooks_);
        return result.status == 0 ? std::string() : result.message;
    }

    // Settles what the action started and tells what it led to.
    std::string finish(const std::string& action, std::size_t log_before, std::string failed) {
        if (failed.empty()) failed = run_text("settle\n");
        explore_outcome o;
        o.action = action;
        auto& lines = engine::log().lines();
        for (std::size_t i = log_before; i < lines.size(); ++i)
            if (error_line(lines[i])) o.errors.push_back(lines[i]);
        if (!failed.empty()) o.errors.push_back("the action did not run: " + failed);
        o.left = world_.requested_stage().has_value();
        o.pr_f = last_pr_f_;
        if (!o.left) o.key = state_key(world_);
        std::ostringstream out;
        put(out, o);
        return out.str();
    }

    std::string crashed(const std::string& action) {
        explore_outcome o;
        o.action = action;
        o.left = true;
        o.pr_f = last_pr_f_;
        o.errors.push_back("the game crashed");
        std::ostringstream out;
        put(out, o);
        return out.str();
    }

    // Every outcome of a settled state's actions, each tried in a fork of it.
    std::string expand_here() {
        std::string out;
        for (auto& action : settled_actions(world_)) {
            auto log_before = engine::log().lines().size();
            auto text = fork_call([&] {
                // The first line is the first tap: what it starts may be raced before the rest.
                auto first = action.substr(0, action.find('\n') + 1);
                bool raced = action.compare(first.size(), 5, "wait ") == 0 &&
                             !scene_arrow(world_, first.substr(4, first.size() - 5));
                std::string races;
                auto failed = run_text(first);
                if (failed.empty() && raced && tappable_while_timed(world_))
                    races = fork_call([&] { return races_after(first, log_before); }).value_or("");
                if (failed.empty()) failed = run_text(action.substr(first.size()));
                // The plain action first, so that a shortest way takes it before a race.
                return finish(action, log_before, failed) + races;
            });
            out += text ? *text : crashed(action);
        }
        return out;
    }

    // The outcomes of a second tap on each reachable object at each chosen moment after the
    // tap just made, while what that tap started runs without the blocker.
    std::string races_after(const std::string& first, std::size_t log_before) {
        std::string out;
        double waited = 0;
        for (const char* wait : race_waits) {
            double until = std::stod(wait);
            run_text("wait " + std::to_string(until - waited) + "\n");
            waited = until;
            if (!tappable_while_timed(world_)) break;
            for (auto& second : reachable_taps(world_)) {
                std::string race = first + "wait " + wait + "\ntap-now " + second + "\nwait 0.6\n";
                auto text =
                    fork_call([&] { return finish(race, log_before, run_text("tap-now " + second + "\nwait 0.6\n")); });
                out += text ? *text : crashed(race);
            }
        }
        return out;
    }

    // The states of a level, shared out among the workers as each one is free.
    void expand_level(const std::vector<int>& level, std::vector<std::unique_ptr<explore_worker>>& workers,
                      std::chrono::steady_clock::time_point started) {
        std::vector<std::optional<std::string>> results(level.size());
        std::atomic<std::size_t> next = 0;
        std::mutex report_lock;
        auto last_report = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (auto& worker : workers)
            threads.emplace_back([&, w = worker.get()] {
                for (;;) {
                    if (out_of_time(started)) return;
                    std::size_t i = next++;
                    if (i >= level.size()) return;
                    auto answer = w->ask(graph_.way_to(level[i]));
                    if (answer && answer->starts_with("1")) results[i] = answer->substr(1);
                    std::lock_guard lock(report_lock);
                    if (std::chrono::steady_clock::now() - last_report > std::chrono::seconds(2)) {
                        progress(started, level.size() - std::min<std::size_t>(next, level.size()));
                        last_report = std::chrono::steady_clock::now();
                    }
                }
            });
        for (auto& t : threads) t.join();
        // Merged in the order of the level, so that ids and shortest ways never depend on timing;
        // the states that time left unexpanded stay in the queue.
        std::size_t taken = std::min<std::size_t>(next, level.size());
        for (std::size_t i = 0; i < taken; ++i) {
            if (!results[i]) graph_.add_error(level[i], "", "the state could not be brought back by its way there");
            auto outs = results[i] ? read_outcomes(*results[i]) : std::vector<explore_outcome>{};
            graph_.expand(level[i], outs);
        }
        progress(started, 0);
    }

    void progress(std::chrono::steady_clock::time_point started, std::size_t left_in_level) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cerr << "explore: " << graph_.size() << " states, " << graph_.actions() << " actions, queue "
                  << graph_.queued() + left_in_level << ", "
                  << static_cast<long>(static_cast<double>(graph_.expanded()) / std::max(seconds, 1e-3))
                  << " states/s, " << static_cast<long>(seconds) << " s\n";
    }

    engine::world& world_;
    script_hooks& hooks_;
    explore_graph graph_;
    std::optional<long> budget_;
    std::optional<double> seconds_;
    std::atomic<bool> budget_stopped_ = false;
    int last_pr_f_ = 0;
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
        session.kv().keep_in_memory();
        session.res().drop_pixels();
        auto& w = session.world();
        w.set_fixed_rate(30);
        w.hold_stage_loads();
        session.start();
        script_hooks hooks;
        hooks.step = [&] {
            dev.clock += 1.0 / 30;
            w.step(1.0 / 30);
        };
        hooks.screenshot = [](const std::filesystem::path&) {};
        search explorer(at_stage, w, hooks);
        if (explore_worker_mode()) return explorer.serve();
        // A worker that has died must not end the search with its pipe.
        std::signal(SIGPIPE, SIG_IGN);
        return explorer.run();
    } catch (const engine::stage_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
