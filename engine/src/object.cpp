/*
 * Keeps the tree of scene objects and what hangs on each of them. A parent owns its children and
 * an object its components through unique pointers, while parent_, owner_ and world_ are plain
 * pointers back up. Most setters write a field and then report through mark_changed; changes of
 * structure also tell the world by a call of their own. World position and scale are not stored
 * but worked out by walking up the parents.
 */
#include "engine/object.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace engine {

// add_component sets owner_, so a component's constructor runs too early to call this.
world& component::get_world() const { return owner_->get_world(); }

object::object(world& w, std::string name) : world_(&w), name_(std::move(name)) {}

object::~object() = default;

bool object::active_in_hierarchy() const {
    for (auto* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void object::set_active(bool on) {
    if (active_ == on) return;
    active_ = on;
    mark_changed();
    // The flag is already written here, so a check of active_in_hierarchy made from the world sees
    // the new state.
    if (on) world_->may_start();
    else world_->owner_deactivated();
}

int object::sibling_index() const {
    // A root has no sibling list to search, so it reports 0 whatever its place.
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void object::set_sibling_index(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto from = static_cast<std::size_t>(sibling_index());
    // Out of range indexes go to the nearest end: 9 among 4 siblings becomes 3. The list holds at
    // least this object, so the upper bound is never below 0.
    auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(sib.size()) - 1));
    if (from == to) return;
    // Taken out of its slot first, so that the erase destroys an empty pointer and not this
    // object. The erase shifts later siblings down, which makes "to" the final index: moving 0 to
    // 2 in a, b, c gives b, c, a.
    auto moved = std::move(sib[from]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(from));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    world_->siblings_reordered();
    mark_changed();
}

object& object::add_child(std::unique_ptr<object> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    world_->objects_added();
    mark_changed();
    return *children_.back();
}

void object::set_local_position(vec3 p) {
    if (p == local_position_) return;
    local_position_ = p;
    mark_changed();
}

void object::set_local_scale(vec3 s) {
    if (s == local_scale_) return;
    local_scale_ = s;
    mark_changed();
}

void object::set_size(vec2 s) {
    size_ = s;
    mark_changed();
}

vec3 object::world_scale() const {
    vec3 s = local_scale_;
    for (auto* p = parent_; p; p = p->parent_) {
        s.x *= p->local_scale_.x;
        s.y *= p->local_scale_.y;
        s.z *= p->local_scale_.z;
    }
    return s;
}

// Without rotation each axis stands alone: a parent at 10 with world scale 2 puts a child at local
// 3 on 16.
vec3 object::world_position() const {
    if (!parent_) return local_position_;
    vec3 origin = parent_->world_position();
    vec3 scale = parent_->world_scale();
    return {origin.x + local_position_.x * scale.x, origin.y + local_position_.y * scale.y,
            origin.z + local_position_.z * scale.z};
}

void object::set_world_position(vec3 p) {
    if (!parent_) {
        set_local_position(p);
        return;
    }
    vec3 origin = parent_->world_position();
    vec3 scale = parent_->world_scale();
    // Undoes world_position: 16 under origin 10 and scale 2 gives 3. A scale of 0 puts all local
    // values on the origin, so 0 serves as well as another and avoids the division.
    auto local = [](float w, float o, float s) { return s == 0 ? 0.0f : (w - o) / s; };
    set_local_position({local(p.x, origin.x, scale.x), local(p.y, origin.y, scale.y), local(p.z, origin.z, scale.z)});
}

// A second call replaces the part, which leaves references to the earlier one dangling.
image_part& object::add_image() {
    image_ = std::make_unique<image_part>();
    mark_changed();
    return *image_;
}
text_part& object::add_text() {
    text_ = std::make_unique<text_part>();
    mark_changed();
    return *text_;
}
animator_part& object::add_animator() {
    animator_ = std::make_unique<animator_part>();
    return *animator_;
}
audio_source_part& object::add_audio() {
    audio_ = std::make_unique<audio_source_part>();
    return *audio_;
}

void object::set_picture(picture p) {
    if (!image_) return;
    image_->pic = std::move(p);
    mark_changed();
}

void object::set_tint(color c) {
    if (!image_ || image_->tint == c) return;
    image_->tint = c;
    mark_changed();
}

void object::set_text(std::string t) {
    if (!text_) return;
    text_->text = std::move(t);
    mark_changed();
}

void object::set_text_color(color c) {
    if (!text_ || text_->tint == c) return;
    text_->tint = c;
    mark_changed();
}

// Depth first, the object itself before its children, and inactive objects count too.
object* object::first_text_object() {
    if (text_) return this;
    for (auto& c : children_)
        if (auto* t = c->first_text_object()) return t;
    return nullptr;
}

component& object::add_component(std::unique_ptr<component> c) {
    // The owner must be in place before may_start, since get_world goes through it.
    c->owner_ = this;
    components_.push_back(std::move(c));
    world_->may_start();
    return *components_.back();
}

void object::start_routine(routine r) { world_->adopt_routine(*this, std::move(r)); }

void object::mark_changed() const { world_->mark_changed(); }

}  // namespace engine
