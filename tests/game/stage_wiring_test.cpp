// The stage files and the rules agree: every event name a stage file wires to an event method
// has a rule there, and every name an event method's rules use is an object, an animation state
// or a wired event name (or the prefix of numbered ones) of a stage that it serves.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "engine/stage_file.hpp"
#include "fixture.hpp"
#include "game/stages.hpp"

namespace {

struct wiring {
    std::set<std::string> objects;                // every object name of the file
    std::set<std::string> animations;             // every animation state of its animators
    std::map<int, std::set<std::string>> events;  // event method number → the names wired to it
};

wiring read_wiring(const std::filesystem::path& file) {
    wiring w;
    auto desc = engine::parse_stage_file(file, test::real_stages() / "shared");
    const std::regex event_op("main_object\\.ev([0-9]+)");
    engine::for_each_desc(desc.objects, [&](const engine::object_desc& d) {
        w.objects.insert(d.name);
        if (d.animator)
            for (auto& [state, _] : d.animator->states) w.animations.insert(state);
        for (auto& c : d.tap) {
            std::smatch m;
            if (std::regex_match(c.op, m, event_op)) w.events[std::stoi(m[1])].insert(c.arg);
        }
    });
    return w;
}

// "FILE wires evN NAME" for every wired name that evN has no rule for.
std::vector<std::string> unhandled(const std::string& file, const wiring& w) {
    std::vector<std::string> faults;
    for (auto& [n, names] : w.events) {
        if (!game::is_stage(n)) {
            faults.push_back(file + " wires ev" + std::to_string(n) + ", which no stage has");
            continue;
        }
        auto handled = game::event_names(n);
        for (auto& name : names)
            if (std::find(handled.begin(), handled.end(), name) == handled.end())
                faults.push_back(file + " wires ev" + std::to_string(n) + " " + name);
    }
    return faults;
}

// The object names written in an event method's source: "g" and four digits, then the rest.
std::set<std::string> names_in_rules(int stage) {
    const std::string source = test::file_text(std::filesystem::path(HOPEBOX_SOURCE_DIR) / "game/src/events" /
                                               ("ev" + std::to_string(stage) + ".cpp"));
    const std::regex literal("\"(g[0-9]{4}[A-Za-z0-9_-]*)\"");
    std::set<std::string> names;
    for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

// The names that are neither an object nor the prefix of one: numbered objects are named by
// their prefix in the rules.
std::vector<std::string> missing(const std::set<std::string>& used, const std::set<std::string>& objects) {
    std::vector<std::string> out;
    for (auto& name : used) {
        auto it = objects.lower_bound(name);
        if (it == objects.end() || it->rfind(name, 0) != 0) out.push_back(name);
    }
    return out;
}

TEST(stage_wiring, every_wired_event_name_has_a_rule_and_every_name_the_rules_use_exists) {
    std::map<int, wiring> stages;
    for (int n = 0; n < game::stage_count; ++n) {
        const auto file = game::stage_file_name(n);
        stages[n] = read_wiring(test::real_stages() / (file + ".json"));
        EXPECT_EQ(unhandled(file, stages[n]), std::vector<std::string>{});
    }
    for (int n = 0; n < game::stage_count; ++n) {
        // An event method serves its own stage and every stage whose file wires a tap to it; its
        // rules name the objects, animation states and event names found there.
        std::set<std::string> served;
        for (auto& [k, w] : stages) {
            if (k != n && !w.events.count(n)) continue;
            served.insert(w.objects.begin(), w.objects.end());
            served.insert(w.animations.begin(), w.animations.end());
            if (w.events.count(n)) served.insert(w.events.at(n).begin(), w.events.at(n).end());
        }
        EXPECT_EQ(missing(names_in_rules(n), served), std::vector<std::string>{}) << "ev" << n;
    }
}

TEST(stage_wiring, a_stage_that_wires_a_name_without_a_rule_fails_the_check) {
    auto w = read_wiring(std::filesystem::path(HOPEBOX_TEST_DATA) / "miswired" / "scenes02_01.json");
    EXPECT_EQ(unhandled("scenes02_01", w), std::vector<std::string>{"scenes02_01 wires ev2 g0207it_F"});
    // The desk's rules use far more than this stage holds; what it holds is not reported.
    auto absent = missing(names_in_rules(2), w.objects);
    EXPECT_NE(std::find(absent.begin(), absent.end(), "g0212it_damboll"), absent.end());
    EXPECT_EQ(std::find(absent.begin(), absent.end(), "g0207it_E"), absent.end());
}

}  // namespace
