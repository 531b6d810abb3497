// The monkey: seeded random taps, drags and double taps on what is on screen, in every stage,
// with the game's invariants checked after every action once the screen answers again: no item
// held twice, no more items than the box has slots, exactly one scene shown, the blocker's
// count back to 0, and no error in the log. The same seed gives the same run.
// usage: monkey ACTIONS_PER_STAGE [SEED]
#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/stages.hpp"
#include "headless_game.hpp"

namespace {

constexpr float half_width = 270, half_height = 480;
// What the log says when something went wrong rather than as play goes.
const char* const error_marks[] = {"missing object", " failed: ", " ended: ", "stage not loaded", "cannot start"};

struct counts {
    long taps = 0, drags = 0, double_taps = 0, misses = 0, stage_changes = 0, faults = 0;
};

class monkey {
public:
    monkey(robustness::headless_game& g, int stage, std::mt19937& rng) : g_(g), stage_(stage), rng_(rng) {}

    void enter() {
        // As a stage change from the title or the bridges would bring the player here.
        g_.kept = {};
        g_.kept.sc_f = stage_;
        g_.kept.pr_fs = stage_ == 0 ? 0 : 2 * (stage_ - 1);
        g_.kept.lang = 1 + stage_ % 3;
        g_.w.load_stage(stage_name());
        settle();
        log_seen_ = 0;
        check("entering");
    }

    void act(counts& c) {
        std::uniform_int_distribution<int> kind(0, 99);
        const int k = kind(rng_);
        auto p = target_point(k < 5);
        if (!p) {
            ++c.misses;
            return;
        }
        if (k < 75) {
            tap(*p);
            ++c.taps;
        } else if (k < 90) {
            tap(*p);
            g_.step(std::uniform_int_distribution<int>(1, 12)(rng_));  // under 0.5 s apart
            tap(*p);
            ++c.double_taps;
        } else {
            drag(*p);
            ++c.drags;
        }
        settle();
        if (g_.w.stage_name() != stage_name()) {
            ++c.stage_changes;
            check("after leaving for " + g_.w.stage_name());
            enter();
        } else {
            check("after an action");
        }
    }

    int faults() const { return faults_; }

private:
    std::string stage_name() const { return game::stage_file_name(stage_); }

    // A point on screen inside an object that catches taps, or anywhere on screen.
    std::optional<engine::vec2> target_point(bool anywhere) {
        std::uniform_real_distribution<float> x(-half_width, half_width), y(-half_height, half_height);
        if (anywhere) return engine::vec2{x(rng_), y(rng_)};
        std::vector<std::pair<engine::vec2, engine::vec2>> boxes;  // lower-left, upper-right on screen
        for (auto* o : g_.w.active_objects()) {
            if (!o->image() || !o->image()->catches_taps) continue;
            auto c = o->world_position();
            auto s = o->world_scale();
            float hw = std::fabs(o->size().x * s.x) / 2, hh = std::fabs(o->size().y * s.y) / 2;
            engine::vec2 lo{std::max(c.x - hw, -half_width), std::max(c.y - hh, -half_height)};
            engine::vec2 hi{std::min(c.x + hw, half_width), std::min(c.y + hh, half_height)};
            if (lo.x < hi.x && lo.y < hi.y) boxes.push_back({lo, hi});
        }
        if (boxes.empty()) return std::nullopt;
        auto& b = boxes[std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(rng_)];
        return engine::vec2{std::uniform_real_distribution<float>(b.first.x, b.second.x)(rng_),
                            std::uniform_real_distribution<float>(b.first.y, b.second.y)(rng_)};
    }

    void tap(engine::vec2 p) {
        g_.w.tap_at_pixel(g_.w.world_to_pixel(p));
        g_.step(1);
    }

    void drag(engine::vec2 p) {
        auto from = g_.w.world_to_pixel(p);
        std::uniform_real_distribution<float> d(-300, 300);
        engine::vec2 by{d(rng_), d(rng_)};
        g_.w.queue_pointer({engine::pointer_event::press, from});
        const int steps = std::uniform_int_distribution<int>(1, 6)(rng_);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            g_.w.queue_pointer({engine::pointer_event::move, {from.x + by.x * t, from.y + by.y * t}});
            g_.step(1);
        }
        g_.w.queue_pointer({engine::pointer_event::release, {from.x + by.x, from.y + by.y}});
        g_.step(1);
    }

    // Frames until the blocker is down, as a player waits for the screen (at most 30 s).
    void settle() {
        for (int i = 0; i < 900 && g_.w.find_active("g0000et_no_operate"); ++i) g_.step(1);
        g_.step(1);
    }

    void fault(const std::string& when, const std::string& what) {
        ++faults_;
        if (faults_ <= 10) std::cout << "monkey: stage " << stage_ << ", " << when << ": " << what << "\n";
    }

    void check(const std::string& when) {
        auto& lines = engine::log().lines();
        for (std::size_t i = log_seen_; i < lines.size(); ++i)
            for (auto* mark : error_marks)
                if (lines[i].find(mark) != std::string::npos) fault(when, "log: " + lines[i]);
        engine::log().clear();
        log_seen_ = 0;

        auto* host = g_.w.find_active("g0000et_script_object");
        auto* c = host ? host->get<game::main_object>() : nullptr;
        if (!c) return fault(when, "no game controller");
        if (g_.w.find_active("g0000et_no_operate")) fault(when, "the screen never answered again");
        else if (c->wait_f != 0) fault(when, "blocker count " + std::to_string(c->wait_f) + " once settled");
        int shown = 0;
        for (auto& s : c->s_name)
            if (auto* o = g_.w.find_any(s); o && o->active_in_hierarchy()) ++shown;
        if (shown != 1) fault(when, std::to_string(shown) + " scenes shown");

        auto* box_host = g_.w.find_active("g0000et_itembox");
        auto* box = box_host ? box_host->get<game::itembox_object>() : nullptr;
        if (!box) return;
        std::set<std::string> distinct(box->i_name.begin(), box->i_name.end());
        if (distinct.size() != box->i_name.size()) fault(when, "an item held twice");
        std::size_t slots = 0;
        while (g_.w.find_active("g0000et_item_" + std::to_string(slots))) ++slots;
        if (box->i_name.size() > slots)
            fault(when, std::to_string(box->i_name.size()) + " items held in " + std::to_string(slots) + " slots");
    }

    robustness::headless_game& g_;
    int stage_;
    std::mt19937& rng_;
    std::size_t log_seen_ = 0;
    int faults_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: monkey ACTIONS_PER_STAGE [SEED]\n";
        return 2;
    }
    const long actions = std::stol(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : std::random_device{}();
    const auto folder = robustness::scratch_folder("monkey");
    int faults = 0;
    for (int stage = 0; stage < game::stage_count; ++stage) {
        std::filesystem::remove(folder / "store.json");
        robustness::headless_game g(HOPEBOX_STAGES, HOPEBOX_SHARED_STAGES, folder / "store.json");
        // Each stage has a generator of its own, so one stage's run does not depend on another's.
        std::mt19937 rng(seed + static_cast<unsigned>(stage));
        monkey m(g, stage, rng);
        counts c;
        m.enter();
        for (long i = 0; i < actions; ++i) m.act(c);
        faults += m.faults();
        std::cout << "monkey: stage " << stage << ": " << c.taps << " taps, " << c.double_taps << " double taps, "
                  << c.drags << " drags (" << c.misses << " with nothing to aim at), " << c.stage_changes
                  << " stage changes; " << (m.faults() ? std::to_string(m.faults()) + " faults" : "no fault") << "\n";
    }
    std::filesystem::remove_all(folder);
    std::cout << "monkey: seed " << seed << ", " << actions << " actions in each of 7 stages: "
              << (faults ? std::to_string(faults) + " faults found" : "every invariant held after every action")
              << "\n";
    return faults ? 1 : 0;
}
