// Animators: a state's keyframes applied to the object's position, scale and alpha each frame.
#include "engine/world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace engine {

// A missing animator throws, while an unknown state is only logged and leaves the current one
// playing. Playing the same state again restarts it from its beginning.
void world::play_animation(object& o, const std::string& state) {
    auto* a = o.animator();
    if (!a) throw missing_object(o.name() + " has no animator");
    if (!a->states.count(state)) {
        log_line("animation state " + state + " not found on " + o.name());
        return;
    }
    a->playing = state;
    a->started_at = stage_time_;
    // Listed once at most, or the object would be stepped twice a frame.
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
        // A hidden object stays listed and its time runs on: hidden at 1 s and shown at 3 s, it
        // continues from the 3 s pose.
        if (!o.active_in_hierarchy()) {
            ++it;
            continue;
        }
        const auto& st = a->states.at(a->playing);
        double t = stage_time_ - a->started_at;
        bool finished = false;
        // A loop of 2 s at 5 s samples 1 s. A loop without length takes the other branch and ends
        // at once, which avoids a remainder by zero.
        if (st.loop && st.duration > 0) t = std::fmod(t, st.duration);
        else if (t >= st.duration) {
            t = st.duration;
            finished = true;
        }
        // Each channel interpolates between the keyframes that set it.
        auto sample = [&](auto member) -> std::optional<std::decay_t<decltype(*(st.keys[0].*member))>> {
            // Finds the last key at or before t and the first one after it, which relies on keys
            // being sorted by time. With x 0 at 1 s and 10 at 3 s, t 1.5 gives f 0.25 and x 2.5.
            // Outside the keyed range the nearest key holds.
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
            if constexpr (std::is_same_v<decltype(a0), vec2>)
                return vec2{a0.x + (a1.x - a0.x) * f, a0.y + (a1.y - a0.y) * f};
            else return a0 + (a1 - a0) * f;
        };
        // Keyframes are flat, so the object's own z is kept; a channel no key sets is left alone.
        if (auto p = sample(&keyframe::position)) o.set_local_position({p->x, p->y, o.local_position().z});
        if (auto s = sample(&keyframe::scale)) o.set_local_scale({s->x, s->y, o.local_scale().z});
        if (auto al = sample(&keyframe::alpha); al && o.image()) {
            auto c = o.image()->tint;
            c.a = *al;
            o.set_tint(c);
        }
        // Ended only after sampling, so the pose at the full duration is applied and remains.
        if (finished) {
            a->playing.clear();
            it = animating_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
