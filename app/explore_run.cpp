// The search of every order of taps in one stage, breadth first. The start state is set up
// once in each of a few worker processes, one a core, and copied in memory; a worker brings a
// state back by replaying its shortest way there from the start (exact, down to what no save
// text holds). There it copies the state, tries an action, puts the copy back, checks that the
// state's key is the one it had, and tries the next; then it puts its start back for the next
// state. No process is copied per action. A state that cannot be copied so (something timed
// still runs, as the cleaner's noise) or whose copy does not give its key back is expanded as
// exactly by a fork of it per action instead, and so is one whose actions crash a worker, by a
// new worker, so that the crash is told with the action that caused it. A tap that starts
// something timed without the input blocker is also tried with a second tap inside it, at
// chosen moments, so that races are found.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/scratch_folder.hpp"
#include "engine/world_snapshot.hpp"
#include "explore_graph.hpp"
#include "explore_members.hpp"
#include "explore_messages.hpp"
#include "explore_state.hpp"
#include "explore_views.hpp"
#include "explore_workers.hpp"
#include "fork_call.hpp"
#include "game/main_object.hpp"
#include "game/selection_questions.hpp"
#include "game_session.hpp"
#include "play_script.hpp"
#include "runs.hpp"

namespace app {
namespace {

// Moments after a tap at which a second tap is tried while what it started still runs: within
// the sparkle of a new item, and within the card trade or a move.
constexpr const char* race_waits[] = {"0.1", "1"};

// How a worker is to expand a state: in place, or by a fork per action.
constexpr char in_place_job = 'p';
constexpr char by_forks_job = 'f';

// Everything a tap can change, besides the world: the kept fields, the store, the sounds playing
// and the clock. The log is put back to its length.
struct game_parts {
    game::kept_fields& kept;
    engine::store& kv;
    engine::simulated_audio& audio;
    engine::headless_device& dev;
};

class search {
public:
    search(const settings& s, engine::world& w, game_parts parts, script_hooks& hooks)
        : world_(w),
          parts_(parts),
          hooks_(hooks),
          by_forks_(s.explore_by_forks),
          graph_({s.stage.value_or(1), s.progress}),
          budget_(s.explore_budget),
          seconds_(s.explore_seconds) {
        if (!s.explore_exact) folds_ = folds_in(s.stage.value_or(1), w);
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
        start_key_ = key_here();
        graph_.add_start(start_key_, game::find_controller(world_).disp_s_name, last_pr_f_);
        unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::unique_ptr<explore_worker>> workers;
        for (unsigned i = 0; i < cores; ++i) workers.push_back(start_worker());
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

    // A worker's life: it tells its start, then brings back each state whose key and way it is
    // given and answers with the outcomes of its actions, until its jobs end. A job marked
    // by_forks (one whose state crashed a worker in place) is expanded by forks. The answer
    // starts with "1" for a state expanded in place, "2" for one expanded by forks, "0" for one
    // that could not be brought back.
    int serve() {
        run_text("settle\n");
        auto job = read_message(worker_jobs_fd);
        if (!job) return 0;
        std::ostringstream start_key;
        put(start_key, key_here());
        if (!write_message(worker_answers_fd, start_key.str())) return 0;
        auto start = copy_rest();
        while ((job = read_message(worker_jobs_fd))) {
            std::istringstream in(*job);
            state_digest key;
            char how = 0;
            in.get(how);
            get(in, key);
            std::vector<explore_graph::step> steps;
            std::size_t count = 0;
            in >> count;
            for (std::size_t i = 0; i < count; ++i) {
                explore_graph::step st;
                if (!(in >> st.id) || !get(in, st.action)) break;
                steps.push_back(std::move(st));
            }
            std::string way;
            for (auto& st : steps) way += st.action + "settle\n";
            std::optional<member_walk> walked;
            bool in_place = start && !by_forks_ && how != by_forks_job;
            if (in_place) walked = expand_in_place(*start, steps, key);
            // Appended, not "1" + text: at -O3 GCC 12 mistakes that for an overlapping copy.
            std::string answer = "1";
            if (walked) answer += write_walk(*walked);
            else {
                // Back to the start, from which the fork replays the way; a world that cannot be
                // put back there cannot serve again, and its end tells the search to start another.
                path_.clear();
                if (start && !put_back(*start)) return 1;
                auto exact = fork_call([&] {
                    auto replay = run_text(way + "settle\n");
                    if (!replay.empty()) throw std::runtime_error(replay);
                    return write_walk(expand_by_forks());
                });
                answer = exact ? "2" + *exact : "0";
            }
            if (!write_message(worker_answers_fd, answer)) break;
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
    explore_outcome finish(const std::string& action, std::size_t log_before, std::string failed) {
        if (failed.empty()) failed = run_text("settle\n");
        explore_outcome o;
        o.action = action;
        // A view the action left open is closed within it (explore_views.hpp); a view that
        // keeps opening again is left open, its state kept as it is.
        for (int views = 0; folds_ && failed.empty() && views < 3; ++views) {
            auto close = closing_taps(world_);
            if (close.empty()) break;
            o.action += close;
            failed = run_text(close + "settle\n");
        }
        auto& lines = engine::log().lines();
        for (std::size_t i = log_before; i < lines.size(); ++i)
            if (error_line(lines[i])) o.errors.push_back(lines[i]);
        if (!failed.empty()) o.errors.push_back("the action did not run: " + failed);
        o.left = world_.requested_stage().has_value();
        o.pr_f = last_pr_f_;
        if (!o.left) {
            o.key = key_here();
            auto at = place_of(world_);
            o.scene = at.scene;
            o.selection = at.selection;
            o.selection_apart = at.selection_apart;
        }
        return o;
    }

    explore_outcome crashed(const std::string& action) {
        explore_outcome o;
        o.action = action;
        o.left = true;
        o.pr_f = last_pr_f_;
        o.errors.push_back("the game crashed");
        return o;
    }

    state_digest key_here() { return digest_of(state_key(world_, folds())); }

    // The state at rest copied: the world and every other part a tap can change, and its key.
    struct rest_copy {
        state_digest key;
        engine::world_snapshot world;
        game::kept_fields kept;
        engine::store kv;
        engine::simulated_audio audio;
        engine::headless_device dev;
        std::size_t log_lines;
        int last_pr_f;
    };
    std::optional<rest_copy> copy_rest() {
        auto w = world_.snapshot();
        if (!w) return std::nullopt;
        return rest_copy{
            key_here(), std::move(*w), parts_.kept, parts_.kv, parts_.audio, parts_.dev, engine::log().lines().size(),
            last_pr_f_};
    }
    // Thrown when a state copied cannot be put back as it was.
    struct state_lost {};
    void back_to(const rest_copy& c) {
        if (!put_back(c) || key_here() != c.key) throw state_lost{};
    }
    bool put_back(const rest_copy& c) {
        if (!world_.restore(c.world)) return false;
        parts_.kept = c.kept;
        parts_.kv = c.kv;
        parts_.audio = c.audio;
        parts_.dev = c.dev;
        engine::log().keep_first(c.log_lines);
        last_pr_f_ = c.last_pr_f;
        return true;
    }

    // Brings the world to the end of the steps: from the deepest state on the way that the
    // worker still holds a copy of (the states of a level come in the order of their parents,
    // so the next one's way mostly shares all but its last steps), then step by step, each state
    // on the way copied.
    void walk_to(const rest_copy& start, const std::vector<explore_graph::step>& steps) {
        std::size_t same = 0;
        while (same < path_.size() && same < steps.size() && path_[same].id == steps[same].id) ++same;
        path_.erase(path_.begin() + static_cast<std::ptrdiff_t>(same), path_.end());
        back_to(path_.empty() ? start : path_.back().copy);
        for (std::size_t i = same; i < steps.size(); ++i) {
            if (!run_text(steps[i].action + "settle\n").empty()) throw state_lost{};
            auto copy = copy_rest();
            if (!copy) throw state_lost{};
            path_.push_back({steps[i].id, std::move(*copy)});
        }
    }

    // The members of the folded state reached in place: each copied once entered, and an action
    // tried from the copy put back.
    class in_place_reach : public member_reach {
    public:
        in_place_reach(search& s, const rest_copy& first) : s_(s), first_(first) {}
        member_actions actions_at(const std::string& way) override {
            enter(way);
            return actions_of(s_.world_, settled_actions(s_.world_, s_.folds()));
        }
        member_try try_at(const std::string& way, const std::string& action) override {
            const rest_copy& here = enter(way);
            game::selection_questions questions;
            auto outcomes = s_.act(action, engine::log().lines().size(), &here);
            return {std::move(outcomes), questions.asked()};
        }

    private:
        // From the copy of the longest way kept that this one begins with.
        const rest_copy& enter(const std::string& way) {
            const rest_copy* from = &first_;
            std::size_t done = 0;
            for (auto& [kept_way, copy] : kept_)
                if (kept_way.size() > done && way.starts_with(kept_way)) {
                    from = &copy;
                    done = kept_way.size();
                }
            s_.back_to(*from);
            if (done == way.size()) return *from;
            if (!s_.run_text(way.substr(done)).empty()) throw state_lost{};
            auto copy = s_.copy_rest();
            if (!copy) throw state_lost{};
            return kept_.emplace_back(way, std::move(*copy)).second;
        }
        search& s_;
        const rest_copy& first_;
        std::deque<std::pair<std::string, rest_copy>> kept_;
    };

    // The members reached in forks of the first one, each replaying its way there.
    class by_forks_reach : public member_reach {
    public:
        explicit by_forks_reach(search& s) : s_(s) {}
        member_actions actions_at(const std::string& way) override {
            auto text = fork_call([&] {
                auto failed = s_.run_text(way);
                if (!failed.empty()) throw std::runtime_error(failed);
                return write_actions(actions_of(s_.world_, settled_actions(s_.world_, s_.folds())));
            });
            return text ? read_actions(*text) : member_actions{};
        }
        member_try try_at(const std::string& way, const std::string& action) override {
            game::selection_questions questions;
            auto log_before = engine::log().lines().size();
            auto outcomes = s_.fork_listening([&] {
                auto failed = s_.run_text(way);
                if (!failed.empty()) return std::vector<explore_outcome>{s_.finish(action, log_before, failed)};
                return s_.act(action, log_before);
            });
            if (!outcomes) outcomes = std::vector<explore_outcome>{s_.crashed(action)};
            return {std::move(*outcomes), questions.asked()};
        }

    private:
        search& s_;
    };

    // The walk over the members of the state the steps lead to, in place; nothing when a state
    // on the way cannot be so copied or put back to its own key, or the way does not lead to it.
    std::optional<member_walk> expand_in_place(const rest_copy& start, const std::vector<explore_graph::step>& steps,
                                               const state_digest& key) {
        try {
            walk_to(start, steps);
            const rest_copy& here = path_.empty() ? start : path_.back().copy;
            if (here.key != key) throw state_lost{};
            in_place_reach reach(*this, here);
            return walk_members(reach, key);
        } catch (const state_lost&) {
            path_.clear();
            return std::nullopt;
        }
    }

    // The members' outcomes of a settled state, each action tried in a fork of it.
    member_walk expand_by_forks() {
        by_forks_reach reach(*this);
        return walk_members(reach, key_here());
    }

    // What a fork returns, with the questions about the selection its rules asked, which the
    // listener of this process would otherwise never hear.
    std::optional<std::vector<explore_outcome>> fork_listening(
        const std::function<std::vector<explore_outcome>()>& fn) {
        auto text = fork_call([&] {
            auto outcomes = fn();
            std::ostringstream out;
            put(out, game::selection_questions::heard());
            put(out, write_outcomes(outcomes));
            return out.str();
        });
        if (!text) return std::nullopt;
        std::istringstream in(*text);
        std::vector<std::string> asked;
        std::string outcomes;
        if (!get(in, asked) || !get(in, outcomes)) return std::nullopt;
        for (auto& icon : asked) game::selection_questions::note(icon);
        return read_outcomes(outcomes);
    }

    // The outcome of one action on the state as it is, and those of the races its first tap
    // starts: tried in forks of the moment inside it, or, given the state copied, by putting
    // the state back and tapping again up to that moment.
    std::vector<explore_outcome> act(const std::string& action, std::size_t log_before,
                                     const rest_copy* here = nullptr) {
        // The first line is the first tap: what it starts may be raced before the rest.
        auto first = action.substr(0, action.find('\n') + 1);
        auto tapped = first.substr(4, first.size() - 5);
        bool raced =
            action.compare(first.size(), 5, "wait ") == 0 && !scene_arrow(world_, tapped) && !opens_view(tapped);
        std::vector<explore_outcome> races;
        auto failed = run_text(first);
        bool race = failed.empty() && raced && tappable_while_timed(world_);
        if (race && !here) races = fork_listening([&] { return races_after(first, log_before); }).value_or(races);
        if (failed.empty()) failed = run_text(action.substr(first.size()));
        // The plain action first, so that a shortest way takes it before a race.
        std::vector<explore_outcome> out{finish(action, log_before, failed)};
        if (race && here) races = races_in_place(first, *here);
        for (auto& r : races) out.push_back(std::move(r));
        return out;
    }

    // The outcomes of a second tap on each reachable object at each chosen moment after the
    // tap just made, while what that tap started runs without the blocker.
    std::vector<explore_outcome> races_after(const std::string& first, std::size_t log_before) {
        std::vector<explore_outcome> out;
        double waited = 0;
        for (const char* wait : race_waits) {
            double until = std::stod(wait);
            run_text("wait " + std::to_string(until - waited) + "\n");
            waited = until;
            if (!tappable_while_timed(world_)) break;
            for (auto& second : reachable_taps(world_)) {
                std::string race = first + "wait " + wait + "\ntap-now " + second + "\nwait 0.6\n";
                auto outcome = fork_listening([&] {
                    return std::vector<explore_outcome>{
                        finish(race, log_before, run_text("tap-now " + second + "\nwait 0.6\n"))};
                });
                out.push_back(outcome ? outcome->front() : crashed(race));
            }
        }
        return out;
    }

    // The same races from the state copied: each one tapped again from the state put back.
    std::vector<explore_outcome> races_in_place(const std::string& first, const rest_copy& here) {
        std::vector<explore_outcome> out;
        for (const char* wait : race_waits) {
            std::string until = first + "wait " + wait + "\n";
            back_to(here);
            run_text(until);
            if (!tappable_while_timed(world_)) break;
            for (auto& second : reachable_taps(world_)) {
                back_to(here);
                auto log_before = engine::log().lines().size();
                run_text(until);
                std::string race = until + "tap-now " + second + "\nwait 0.6\n";
                out.push_back(finish(race, log_before, run_text("tap-now " + second + "\nwait 0.6\n")));
            }
        }
        return out;
    }

    std::string job(int id, char how) const {
        std::ostringstream out;
        out << how;
        put(out, graph_.key_of(id));
        auto steps = graph_.steps_to(id);
        out << steps.size();
        for (auto& st : steps) {
            out << ' ' << st.id << ' ';
            put(out, st.action);
        }
        return out.str();
    }

    // The worker's answer to a job; a worker that has died is replaced first, and nothing is
    // the answer when the job ends it too or no worker can be started.
    std::optional<std::string> ask(std::unique_ptr<explore_worker>& w, const std::string& job) {
        try {
            if (!w) w = start_worker();
        } catch (const std::exception& e) {
            std::cerr << "explore: " << e.what() << "\n";
            return std::nullopt;
        }
        auto answer = w->ask(job);
        if (!answer) w.reset();
        return answer;
    }

    std::unique_ptr<explore_worker> start_worker() {
        auto w = std::make_unique<explore_worker>();
        // A worker that does not set up the very same start would search another stage.
        std::ostringstream start_key;
        put(start_key, start_key_);
        if (w->ask("") != start_key.str())
            throw std::runtime_error("a worker of the search did not reach the same start");
        return w;
    }

    // The states of a level, shared out among the workers as each one is free.
    void expand_level(const std::vector<int>& level, std::vector<std::unique_ptr<explore_worker>>& workers,
                      std::chrono::steady_clock::time_point started) {
        std::vector<std::optional<std::string>> results(level.size());
        std::vector<char> done(level.size(), 0);
        // Each worker takes a run of neighbouring states, whose ways share most of their steps.
        const std::size_t run = std::clamp<std::size_t>(level.size() / (workers.size() * 8), 1, 64);
        std::atomic<std::size_t> next = 0;
        std::mutex report_lock;
        auto last_report = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (auto& worker : workers)
            threads.emplace_back([&, &w = worker] {
                for (;;) {
                    std::size_t first = next.fetch_add(run);
                    for (std::size_t i = first; i < std::min(first + run, level.size()); ++i) {
                        if (out_of_time(started)) return;
                        auto answer = ask(w, job(level[i], in_place_job));
                        // A worker that died in place (a crash): a new one expands the state by
                        // forks, where the crash is told with the action that made it.
                        if (!answer) answer = ask(w, job(level[i], by_forks_job));
                        if (answer && !answer->starts_with("0")) results[i] = answer->substr(1);
                        if (answer && answer->starts_with("2")) ++by_forks_count_;
                        done[i] = 1;
                        std::lock_guard lock(report_lock);
                        if (std::chrono::steady_clock::now() - last_report > std::chrono::seconds(2)) {
                            progress(started, level.size() - std::min<std::size_t>(next, level.size()));
                            last_report = std::chrono::steady_clock::now();
                        }
                    }
                    if (first >= level.size()) return;
                }
            });
        for (auto& t : threads) t.join();
        // Merged in the order of the level, so that ids and shortest ways never depend on timing;
        // the states that time left unexpanded stay in the queue.
        for (std::size_t i = 0; i < level.size(); ++i) {
            if (!done[i]) continue;
            if (!results[i]) graph_.add_error(level[i], "", "the state could not be brought back by its way there");
            auto walked = results[i] ? read_walk(*results[i]) : member_walk{};
            // Where scenes are not folded, every state stands in its own scene.
            if (!folds_) walked.scenes.clear();
            graph_.expand(level[i], walked.outcomes, walked.scenes, walked.scene_ways);
        }
        progress(started, 0);
    }

    void progress(std::chrono::steady_clock::time_point started, std::size_t left_in_level) {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cerr << "explore: " << graph_.size() << " states, " << graph_.actions() << " actions, queue "
                  << graph_.queued() + left_in_level << ", "
                  << static_cast<long>(static_cast<double>(graph_.expanded()) / std::max(seconds, 1e-3))
                  << " states/s, " << by_forks_count_ << " expanded by forks, " << static_cast<long>(seconds) << " s\n";
    }

    engine::world& world_;
    game_parts parts_;
    script_hooks& hooks_;
    bool by_forks_ = false;
    // The stage's folds, unless every state is to be told apart.
    std::optional<stage_folds> folds_;
    const stage_folds* folds() const { return folds_ ? &*folds_ : nullptr; }
    std::atomic<long> by_forks_count_ = 0;
    explore_graph graph_;
    std::optional<long> budget_;
    std::optional<double> seconds_;
    std::atomic<bool> budget_stopped_ = false;
    int last_pr_f_ = 0;
    state_digest start_key_;
    // A worker's copies of the states on the way to the one it expanded last.
    struct kept_step {
        int id;
        rest_copy copy;
    };
    std::vector<kept_step> path_;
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
        search explorer(at_stage, w, {session.kept(), session.kv(), audio, dev}, hooks);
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
