// What the rules of every stage share: the stage's event flags by slot, the selected icon, the
// objects by name and the text they show, and the table that routes a tap to its rules.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "game/main_object.hpp"
#include "game/selection_questions.hpp"
#include "numbered.hpp"

namespace game {

class common_object;
class itembox_object;

// The base of a stage's rules: they read and act through the controller's operations.
class stage_rules {
public:
    explicit stage_rules(main_object& m) : m_(m) {}

    int& flag(int slot) { return m_.ev_f.at(static_cast<std::size_t>(slot)); }
    bool selected(const std::string& icon) const {
        selection_questions::note(icon);
        return m_.select_i() == icon;
    }
    // Whether the slots from first on hold the answer, one value a slot.
    template <std::size_t N>
    bool holds(int first, const int (&answer)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            if (flag(first + static_cast<int>(i)) != answer[i]) return false;
        return true;
    }

protected:
    // A registered object; missing_object when the stage has none of that name.
    engine::object& named(const std::string& name) const;
    // The first text element of the named object or below it; missing_object when it has none.
    engine::object& text_holder(const std::string& name) const;
    void show_text(const std::string& name, const std::string& text) const;
    // The scene-object component of a registered object.
    common_object& part(const std::string& name) const;
    itembox_object& box() const;

    main_object& m_;
};

// The rules wired to each event name of a stage, in the order in which they test a tap: every
// rule wired to the tapped name runs, one after another, so that a later rule sees what an
// earlier one did.
template <class Rules>
class tap_table {
public:
    tap_table& on(std::string name, void (Rules::*rule)()) {
        routes_.push_back({std::move(name), [rule](Rules& r) { (r.*rule)(); }});
        return *this;
    }
    // prefix + k + suffix for k from first to last, each given its k.
    tap_table& on_numbered(const std::string& prefix, int first, int last, void (Rules::*rule)(int),
                           const std::string& suffix = {}) {
        for (int k = first; k <= last; ++k)
            routes_.push_back({numbered(prefix, k) + suffix, [rule, k](Rules& r) { (r.*rule)(k); }});
        return *this;
    }

    void route(Rules& rules, const std::string& en) const {
        for (auto& r : routes_)
            if (r.name == en) r.rule(rules);
    }

    // Every event name the table routes, for the check that the stage files and the rules agree.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (auto& r : routes_) all.push_back(r.name);
        return all;
    }

private:
    struct tap_route {
        std::string name;
        std::function<void(Rules&)> rule;
    };
    std::vector<tap_route> routes_;
};

}  // namespace game
