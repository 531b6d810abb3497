#include "engine/world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/stage_file.hpp"

namespace engine {
namespace {

// A press that moves farther than this many pixels is a drag, never a tap.
constexpr float drag_threshold_pixels = 8;
// Half the width of the 9:16 play area in world units; beyond it lie the black bars.
constexpr float play_half_width = 270;
constexpr float screen_units_high = 960;
// Delays often arrive as floats (0.3f is a hair above 0.3): a routine due within this much of
// the frame's time wakes in that frame, not one frame late. A frame is 33 ms, far above it.
constexpr double wake_tolerance = 1e-6;

template <class F>
void walk_tree(object& o, F& f, bool include_inactive) {
    if (!include_inactive && !o.active_self()) return;
    f(o);
    for (auto& c : o.children()) walk_tree(*c, f, include_inactive);
}

}  // namespace

world::world(registry& reg, resources& res, device& dev, audio_backend& audio, store& kv, stage_paths paths)
    : reg_(reg), res_(res), dev_(dev), audio_(audio), kv_(kv), paths_(std::move(paths)) {}

world::~world() {
    tearing_down_ = true;
    for (auto& h : routines_)
        if (h) h.destroy();
    routines_.clear();
    roots_.clear();
    kept_.clear();
}

template <class F>
void world::walk(F&& f, bool include_inactive) const {
    for (auto& r : roots_) walk_tree(*r, f, include_inactive);
    for (auto& r : kept_) walk_tree(*r, f, include_inactive);
}

void world::step(double dt) {
    ++frame_;
    ++stage_frames_;
    stage_time_ = fixed_rate_ > 0 ? static_cast<double>(stage_frames_) / fixed_rate_ : stage_time_ + dt;
    audio_.advance(dt);
    start_components();
    dispatch_input();
    run_routines();
    step_animators();
    std::erase(routines_, routine::handle{});
    if (pending_stage_) {
        auto name = std::move(*pending_stage_);
        pending_stage_.reset();
        try {
            load_stage(name);
        } catch (const stage_error& e) {
            // The old stage stays; the app decides whether a broken stage ends the run.
            log_line(std::string("stage not loaded: ") + e.what());
            throw;
        }
    }
}

bool world::owned_by_stage(const object& o) const {
    const object* root = &o;
    while (root->parent()) root = root->parent();
    return !root->kept();
}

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

    destroy_stage();
    for (auto& o : fresh) {
        if (!o->kept()) {
            roots_.push_back(std::move(o));
            continue;
        }
        // One kept object per name: a stage loaded again does not bring a second one.
        bool already = std::any_of(kept_.begin(), kept_.end(), [&](auto& k) { return k->name() == o->name(); });
        if (!already) kept_.push_back(std::move(o));
    }
    stage_name_ = name;
    stage_time_ = 0;
    stage_frames_ = 0;
    changed_ = true;
    start_components();
    collect_cancelled();
}

void world::destroy_stage() {
    tearing_down_ = true;
    press_.reset();
    input_.clear();
    // Guards in dying routines may start others, so walk by index.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto h = routines_[i];
        if (h && owned_by_stage(*h.promise().owner)) {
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
    tearing_down_ = false;
}

void world::start_components() {
    std::vector<component*> pending;
    walk([&](object& o) {
        for (auto& c : o.components())
            if (!c->started_) pending.push_back(c.get());
    }, false);
    std::stable_sort(pending.begin(), pending.end(),
                     [](component* a, component* b) { return a->start_order() < b->start_order(); });
    for (auto* c : pending) {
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

object* world::find_active(const std::string& name) const {
    object* found = nullptr;
    walk([&](object& o) {
        if (!found && o.name() == name) found = &o;
    }, false);
    return found;
}

object* world::find_any(const std::string& name) const {
    object* found = nullptr;
    walk([&](object& o) {
        if (!found && o.name() == name) found = &o;
    }, true);
    return found;
}

// ---- input

float world::pixels_per_unit() const {
    return static_cast<float>(dev_.display_size().height) / screen_units_high;
}

vec2 world::pixel_to_world(vec2 pixel) const {
    auto size = dev_.display_size();
    float ppu = pixels_per_unit();
    return {(pixel.x - size.width / 2.0f) / ppu, (size.height / 2.0f - pixel.y) / ppu};
}

vec2 world::world_to_pixel(vec2 p) const {
    auto size = dev_.display_size();
    float ppu = pixels_per_unit();
    return {size.width / 2.0f + p.x * ppu, size.height / 2.0f - p.y * ppu};
}

object* world::hit_test(vec2 p) const {
    if (std::fabs(p.x) > play_half_width) return nullptr;
    object* hit = nullptr;
    walk([&](object& o) {
        if (!o.image() || !o.image()->catches_taps) return;
        vec3 c = o.world_position();
        vec3 s = o.world_scale();
        float hw = std::fabs(o.size().x * s.x) / 2, hh = std::fabs(o.size().y * s.y) / 2;
        if (p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh) hit = &o;  // later = above
    }, false);
    return hit;
}

void world::tap_at_pixel(vec2 pixel) {
    queue_pointer({pointer_event::press, pixel});
    queue_pointer({pointer_event::release, pixel});
}

void world::dispatch_input() {
    while (!input_.empty()) {
        auto e = input_.front();
        input_.pop_front();
        switch (e.kind) {
            case pointer_event::press:
                press_ = press_state{e.pixel, e.pixel, hit_test(pixel_to_world(e.pixel)), false};
                break;
            case pointer_event::move: {
                if (!press_) break;
                float tx = e.pixel.x - press_->start.x, ty = e.pixel.y - press_->start.y;
                if (!press_->dragging && std::hypot(tx, ty) > drag_threshold_pixels) press_->dragging = true;
                if (press_->dragging && press_->target) {
                    vec2 delta{e.pixel.x - press_->last.x, press_->last.y - e.pixel.y};
                    press_->last = e.pixel;
                    for (auto& c : press_->target->components())
                        if (c->handles_drag()) c->on_drag(delta);
                }
                break;
            }
            case pointer_event::release: {
                if (!press_) break;
                auto pressed = *press_;
                press_.reset();
                if (pressed.dragging || !pressed.target) break;
                if (hit_test(pixel_to_world(e.pixel)) == pressed.target) tap_object(*pressed.target);
                break;
            }
        }
        collect_cancelled();
        if (pending_stage_) {
            // Taps after a stage change was asked for belong to a stage that is going away.
            input_.clear();
            press_.reset();
        }
    }
}

void world::tap_object(object& o) {
    for (auto& c : o.tap_calls()) {
        try {
            auto* op = reg_.find_operation(c.op);
            if (!op) throw missing_object("operation " + c.op);
            object* target = nullptr;
            if (!c.target.empty()) {
                target = find_any(c.target);
            } else {
                auto* type = reg_.find_component(op->component_name);
                if (type && type->find(o)) target = &o;
                else if (type) target = find_any(type->default_host);
            }
            auto* type = reg_.find_component(op->component_name);
            component* comp = target && type ? type->find(*target) : nullptr;
            if (!comp) throw missing_object(op->component_name + " for " + c.op + " tapped on " + o.name());
            op->invoke(*comp, c.arg);
        } catch (const missing_object& e) {
            log_line(e.what());
            break;
        } catch (const std::exception& e) {
            log_line(std::string("tap on ") + o.name() + " failed: " + e.what());
            break;
        }
    }
}

// ---- audio

void world::play_audio(object& o) {
    auto* a = o.audio();
    if (!a) throw missing_object(o.name() + " has no audio source");
    if (a->voice >= 0) audio_.stop(a->voice);
    a->voice = -1;
    auto clip = res_.load("sound/" + a->clip);
    if (!clip) {
        log_line("no sound " + a->clip);
        return;
    }
    a->voice = audio_.play(std::move(clip), a->volume, a->loop);
}

void world::stop_audio(object& o) {
    auto* a = o.audio();
    if (!a) throw missing_object(o.name() + " has no audio source");
    if (a->voice >= 0) audio_.stop(a->voice);
    a->voice = -1;
}

bool world::audio_playing(const object& o) const {
    auto* a = o.audio();
    return a && a->voice >= 0 && audio_.is_playing(a->voice);
}

double world::audio_position(const object& o) const {
    auto* a = o.audio();
    return a && a->voice >= 0 ? audio_.position(a->voice) : 0;
}

void world::set_audio_position(object& o, double seconds) {
    auto* a = o.audio();
    if (a && a->voice >= 0) audio_.set_position(a->voice, seconds);
}

// ---- animators

void world::play_animation(object& o, const std::string& state) {
    auto* a = o.animator();
    if (!a) throw missing_object(o.name() + " has no animator");
    if (!a->states.count(state)) {
        log_line("animation state " + state + " not found on " + o.name());
        return;
    }
    a->playing = state;
    a->started_at = stage_time_;
    if (std::find(animating_.begin(), animating_.end(), &o) == animating_.end()) animating_.push_back(&o);
    changed_ = true;
}

bool world::animating() const { return !animating_.empty(); }

void world::step_animators() {
    for (auto it = animating_.begin(); it != animating_.end();) {
        object& o = **it;
        auto* a = o.animator();
        if (!a || a->playing.empty()) {
            it = animating_.erase(it);
            continue;
        }
        if (!o.active_in_hierarchy()) {
            ++it;
            continue;
        }
        const auto& st = a->states.at(a->playing);
        double t = stage_time_ - a->started_at;
        bool finished = false;
        if (st.loop && st.duration > 0) t = std::fmod(t, st.duration);
        else if (t >= st.duration) {
            t = st.duration;
            finished = true;
        }
        // Each channel interpolates between the keyframes that set it.
        auto sample = [&](auto member) -> std::optional<std::decay_t<decltype(*(st.keys[0].*member))>> {
            const keyframe* before = nullptr;
            const keyframe* after = nullptr;
            for (auto& k : st.keys) {
                if (!(k.*member)) continue;
                if (k.time <= t) before = &k;
                else if (!after) after = &k;
            }
            if (!before && !after) return std::nullopt;
            if (!before) return *(after->*member);
            if (!after || after->time <= before->time) return *(before->*member);
            float f = static_cast<float>((t - before->time) / (after->time - before->time));
            auto a0 = *(before->*member), a1 = *(after->*member);
            if constexpr (std::is_same_v<decltype(a0), vec2>) return vec2{a0.x + (a1.x - a0.x) * f, a0.y + (a1.y - a0.y) * f};
            else return a0 + (a1 - a0) * f;
        };
        if (auto p = sample(&keyframe::position)) o.set_local_position({p->x, p->y, o.local_position().z});
        if (auto s = sample(&keyframe::scale)) o.set_local_scale({s->x, s->y, o.local_scale().z});
        if (auto al = sample(&keyframe::alpha); al && o.image()) {
            auto c = o.image()->tint;
            c.a = *al;
            o.set_tint(c);
        }
        if (finished) {
            a->playing.clear();
            it = animating_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- routines

void world::adopt_routine(object& owner, routine r) {
    auto h = r.release();
    if (!h) return;
    if (!owner.active_in_hierarchy()) {
        log_line("routine not started: " + owner.name() + " is inactive");
        h.destroy();
        return;
    }
    h.promise().owner = &owner;
    h.promise().w = this;
    routines_.push_back(h);
    resume(h);
    collect_cancelled();
}

void world::resume(routine::handle h) {
    auto& p = h.promise();
    p.running = true;
    h.resume();
    p.running = false;
    if (!p.owner->active_in_hierarchy()) p.cancelled = true;
}

void world::run_routines() {
    // New routines appended while this runs have already taken their first step this frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto h = routines_[i];
        if (!h || h.done()) continue;
        auto& p = h.promise();
        if (p.cancelled || frame_ < p.wake_frame || stage_time_ + wake_tolerance < p.wake_time) continue;
        resume(h);
        collect_cancelled();
    }
    collect_cancelled();
}

void world::owner_deactivated() {
    for (auto& h : routines_)
        if (h && !h.promise().owner->active_in_hierarchy()) h.promise().cancelled = true;
}

void world::collect_cancelled() {
    // Destroying a routine runs its guards, which may hide objects and so cancel more routines:
    // keep going until nothing is left to collect. A running routine is never destroyed.
    if (collecting_) return;
    collecting_ = true;
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            auto h = routines_[i];
            if (!h || h.promise().running) continue;
            if (h.done() || h.promise().cancelled) {
                routines_[i] = {};
                h.destroy();
                again = true;
            }
        }
    }
    collecting_ = false;
}

std::size_t world::routine_count() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto h) { return h && !h.done(); }));
}

}  // namespace engine
