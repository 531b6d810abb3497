// The world's life: stages loaded and torn down, components started, objects found by name.
#include "engine/world.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/stage_file.hpp"
#include "tree_walk.hpp"

namespace engine {

world::world(registry& reg, resources& res, device& dev, audio_backend& audio, store& kv, stage_paths paths)
    : reg_(reg), res_(res), dev_(dev), audio_(audio), kv_(kv), paths_(std::move(paths)) {}

// Routines go before the objects because each one points at an owner object, which has to stay
// valid while the routine's frame is destroyed.
world::~world() {
    tearing_down_ = true;
    for (auto& h : routines_)
        if (h) h.destroy();
    routines_.clear();
    roots_.clear();
    kept_.clear();
}

// One frame. The clock moves first so that whatever runs later sees this frame's time, and new
// components start before input is dispatched. A requested stage loads last, when no loop over
// routines or animators is still running over objects the load would destroy. While loads are
// held, the request simply waits for a later frame.
void world::step(double dt) {
    ++frame_;
    ++stage_frames_;
    // With a fixed rate, time is computed from the frame count, so rounding errors do not add up:
    // at rate 60, frame 90 is 1.5 whatever dt was.
    stage_time_ = fixed_rate_ > 0 ? static_cast<double>(stage_frames_) / fixed_rate_ : stage_time_ + dt;
    audio_.advance(dt);
    start_components();
    dispatch_input();
    run_routines();
    step_animators();
    std::erase(routines_, routine::handle{});
    if (pending_stage_ && !hold_stage_loads_) {
        // The request is taken out before loading, so a stage that fails is not tried again next
        // frame, and a request made during the load is not wiped afterwards.
        auto name = std::move(*pending_stage_);
        pending_stage_.reset();
        try {
            load_stage(name);
        } catch (const stage_error& e) {
            // The old stage stays; the app decides whether a broken stage ends the run.
            log_line(std::string("stage not loaded: ") + e.what());
            throw;
        } catch (const std::exception& e) {
            // Whatever else stopped the load is reported the same way, with the stage's name.
            stage_error named(name, "", "", e.what());
            log_line(std::string("stage not loaded: ") + named.what());
            throw named;
        }
    }
}

// Only the root's flag counts, so a child of a kept root survives with it. The parent chain must
// still be alive when this is asked.
bool world::owned_by_stage(const object& o) const {
    const object* root = &o;
    while (root->parent()) root = root->parent();
    return !root->kept();
}

// Parsing, building and the tap checks all come before destroy_stage, so an error thrown by any of
// them leaves the running stage untouched.
void world::load_stage(const std::string& name) {
    if (!resources::valid_name(name)) throw stage_error(name, "", "", "no stage of that name");
    auto desc = parse_stage_file(paths_.stages / (name + ".json"), paths_.shared);
    auto fresh = build_objects(*this, desc);

    // The calls a tap runs must name objects this stage (or a kept object) really has.
    auto exists = [&](const std::string& n) {
        bool found = false;
        auto look = [&](object& o) { found |= o.name() == n; };
        for (auto& r : fresh) walk_tree(*r, look, true);
        for (auto& r : kept_) walk_tree(*r, look, true);
        return found;
    };
    for_each_desc(desc.objects, [&](const object_desc& d) {
        for (auto& c : d.tap) {
            std::string target = c.target;
            // A call without a target needs no other object when this one carries the operation's
            // component. Otherwise the component type's default host, if it names one, must exist.
            if (target.empty()) {
                auto* op = reg_.find_operation(c.op);
                bool on_self = false;
                for (auto& comp : d.components) on_self |= comp.type == op->component_name;
                auto* type = reg_.find_component(op->component_name);
                if (!on_self && type) target = type->default_host;
            }
            if (!target.empty() && !exists(target))
                throw stage_error(d.file, d.name, "tap.on", "no object \"" + target + "\" for \"" + c.op + "\"");
        }
    });

    // The old stage's pictures that the new one shows again are carried over, not decoded again.
    struct carry_pictures_over {
        resources& res;
        explicit carry_pictures_over(resources& r) : res(r) { res.begin_stage_load(); }
        ~carry_pictures_over() { res.end_stage_load(); }
    } carry(res_);
    destroy_stage();
    for (auto& o : fresh) {
        if (!o->kept()) {
            roots_.push_back(std::move(o));
            continue;
        }
        // One kept object per name: a stage loaded again does not bring a second one.
        bool already = std::any_of(kept_.begin(), kept_.end(), [&](auto& k) { return k->name() == o->name(); });
        // A duplicate stays in the local list: it is never walked or started, and it dies when
        // this function returns.
        if (!already) kept_.push_back(std::move(o));
    }
    objects_added();
    stage_name_ = name;
    ++loads_;
    // The clock restarts before components do, so an animation played from a start counts from the
    // new stage's zero.
    stage_time_ = 0;
    stage_frames_ = 0;
    changed_ = true;
    start_components();
    collect_cancelled();
}

// Everything that refers to the stage's objects is dropped before the objects themselves, since
// the ownership test and the voice lookup both read live objects. Kept objects retain their
// routines, animations and voices.
void world::destroy_stage() {
    tearing_down_ = true;
    press_.reset();
    input_.clear();
    // Guards in dying routines may start others, so walk by index.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto h = routines_[i];
        if (h && owned_by_stage(*h.promise().owner)) {
            // The slot is emptied first so that code run by the dying frame cannot find a handle
            // to it in the list.
            routines_[i] = {};
            h.destroy();
        }
    }
    std::erase(routines_, routine::handle{});
    std::erase_if(animating_, [&](object* o) { return owned_by_stage(*o); });
    auto stop_voices = [&](object& o) {
        if (o.audio() && o.audio()->voice >= 0) audio_.stop(o.audio()->voice);
    };
    for (auto& r : roots_) walk_tree(*r, stop_voices, true);
    roots_.clear();
    objects_added();
    tearing_down_ = false;
}

void world::start_components() {
    if (!start_pending_) return;
    // Cleared before any start runs, so a start that raises it again gets another pass at the next
    // call.
    start_pending_ = false;
    // Collected first and run afterwards, because a start may change the tree being walked.
    std::vector<component*> pending;
    walk(
        [&](object& o) {
            for (auto& c : o.components())
                if (!c->started_) pending.push_back(c.get());
        },
        false);
    // Equal orders keep the walk's order: A, B, C with orders 0, -1, 0 start as B, A, C.
    std::stable_sort(pending.begin(), pending.end(),
                     [](component* a, component* b) { return a->start_order() < b->start_order(); });
    for (auto* c : pending) {
        // An earlier start in this pass may have hidden the owner; such a component stays
        // unstarted. Marking it before the call means a start that throws is logged once and not
        // repeated.
        if (c->started_ || !c->owner().active_in_hierarchy()) continue;
        c->started_ = true;
        try {
            c->start();
        } catch (const std::exception& e) {
            log_line("start of " + c->owner().name() + " failed: " + e.what());
        }
        collect_cancelled();
    }
}

std::vector<object*> world::active_objects() const {
    std::vector<object*> out;
    walk([&](object& o) { out.push_back(&o); }, false);
    return out;
}

// The index is built on demand and includes hidden objects. Stale order alone forces a rebuild
// only when several objects share the name, as a single entry has no order to get wrong. The
// returned list belongs to the index and changes with the next rebuild, so callers should not hold
// on to it.
const std::vector<object*>& world::named(std::string_view name) const {
    auto build = [this] {
        by_name_.clear();
        walk([&](object& o) { by_name_.try_emplace(o.name()).first->second.push_back(&o); }, true);
        names_ready_ = names_in_order_ = true;
    };
    if (!names_ready_) build();
    static const std::vector<object*> none;
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return none;
    if (it->second.size() > 1 && !names_in_order_) {
        build();
        it = by_name_.find(name);
    }
    return it->second;
}

// The first in the walk's order that shows: itself and every object above it active.
object* world::find_active(std::string_view name) const {
    for (auto* o : named(name))
        if (o->active_in_hierarchy()) return o;
    return nullptr;
}

object* world::find_any(std::string_view name) const {
    auto& all = named(name);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
