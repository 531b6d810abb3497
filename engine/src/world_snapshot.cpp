// The world at rest copied and put back in place (see world_snapshot.hpp).
#include <algorithm>
#include <tuple>

#include "engine/world.hpp"
#include "tree_walk.hpp"

namespace engine {

// Succeeds only at rest: with no unfinished routine, queued event or held press, none of these
// needs storing, and restore can simply drop them. Finished routines still in the list don't
// count. It also gives nullopt when a component returns no state.
std::optional<world_snapshot> world::snapshot() const {
    if (routine_count() > 0 || !input_.empty() || press_) return std::nullopt;
    world_snapshot s;
    bool copyable = true;
    walk(
        [&](object& o) {
            world_snapshot::object_copy c;
            c.o = &o;
            c.active = o.active_;
            c.position = o.local_position_;
            c.scale = o.local_scale_;
            c.size = o.size_;
            if (o.image_) c.image = *o.image_;
            if (o.text_) c.text = *o.text_;
            if (o.animator_) c.animation.emplace(o.animator_->playing, o.animator_->started_at);
            if (o.audio_) c.audio = *o.audio_;
            // Plain pointers, kept only for identity and order: the snapshot owns no object, so
            // they hold good only until the next stage load.
            for (auto& child : o.children_) c.children.push_back(child.get());
            for (auto& comp : o.components_) {
                auto state = comp->copy_state();
                // One component without a copy spoils the whole snapshot; past the check after the
                // walk, every stored state is non-null, and restore dereferences them untested.
                copyable &= state != nullptr;
                c.components.push_back({comp->started_, std::move(state)});
            }
            s.objects_.push_back(std::move(c));
        },
        true);
    if (!copyable) return std::nullopt;
    s.loads_ = loads_;
    s.animating_ = animating_;
    s.stage_name_ = stage_name_;
    s.pending_stage_ = pending_stage_;
    s.stage_time_ = stage_time_;
    s.frame_ = frame_;
    s.stage_frames_ = stage_frames_;
    s.text_language_ = text_language_;
    return s;
}

// Returns false before touching anything when a stage load has come between, since the saved
// object pointers may then dangle.
bool world::restore(const world_snapshot& s) {
    // Objects come and go only with a stage load.
    if (loads_ != s.loads_) return false;
    // What runs now belongs to the state being left. Guards in dying routines may start
    // others, so walk by index.
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (auto h = routines_[i]) {
            // The slot is emptied first, so a collect_cancelled reached from a dying routine's
            // guard skips it instead of destroying it twice.
            routines_[i] = {};
            h.destroy();
        }
    routines_.clear();
    input_.clear();
    press_.reset();

    // Comes after the routines are destroyed, so that what their guards changed in these fields is
    // overwritten.
    for (auto& c : s.objects_) {
        object& o = *c.o;
        o.active_ = c.active;
        o.local_position_ = c.position;
        o.local_scale_ = c.scale;
        o.size_ = c.size;
        if (c.image) *o.image_ = *c.image;
        if (c.text) *o.text_ = *c.text;
        if (c.animation) std::tie(o.animator_->playing, o.animator_->started_at) = *c.animation;
        if (c.audio) *o.audio_ = *c.audio;
        // The same children, perhaps in another order: each is found and moved back.
        for (std::size_t i = 0; i < c.children.size(); ++i)
            if (o.children_[i].get() != c.children[i]) {
                // Places before i are already right. Saved A,B,C and now C,A,B: i=0 swaps to
                // A,C,B, i=1 to A,B,C.
                auto at = std::find_if(o.children_.begin() + static_cast<std::ptrdiff_t>(i), o.children_.end(),
                                       [&](auto& child) { return child.get() == c.children[i]; });
                std::iter_swap(o.children_.begin() + static_cast<std::ptrdiff_t>(i), at);
                siblings_reordered();
            }
        // States are matched to components by index, so both must keep the same order.
        for (std::size_t i = 0; i < c.components.size(); ++i) {
            auto& comp = *o.components_[i];
            comp.put_back(*c.components[i].state);
            comp.started_ = c.components[i].started;
        }
    }
    animating_ = s.animating_;
    may_start();
    stage_name_ = s.stage_name_;
    pending_stage_ = s.pending_stage_;
    // Time and frame may jump back; no routine is left whose wake time was set by the later clock.
    stage_time_ = s.stage_time_;
    frame_ = s.frame_;
    stage_frames_ = s.stage_frames_;
    text_language_ = s.text_language_;
    changed_ = true;
    return true;
}

}  // namespace engine
