// One node of the object tree: name, active flag, transform, rectangle, optional parts,
// script components, routines it owns and the calls a tap on it runs.
// Objects belong to the world; everyone else holds plain pointers for at most one stage.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/parts.hpp"
#include "engine/routine.hpp"

namespace engine {

class world;

// One call of a tap binding: operation name (component.operation), the object that carries
// the component (empty: the operation's default host, else the tapped object) and its argument.
struct call {
    std::string op;
    std::string target;
    std::string arg;
};

class object {
public:
    object(world& w, std::string name);
    ~object();
    object(const object&) = delete;
    object& operator=(const object&) = delete;

    const std::string& name() const { return name_; }
    world& get_world() const { return *world_; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<object>>& children() const { return children_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    int sibling_index() const;
    void set_sibling_index(int index);
    object& add_child(std::unique_ptr<object> child);

    vec3 local_position() const { return local_position_; }
    void set_local_position(vec3 p);
    vec3 local_scale() const { return local_scale_; }
    void set_local_scale(vec3 s);
    vec3 world_position() const;
    void set_world_position(vec3 p);
    vec3 world_scale() const;
    vec2 size() const { return size_; }
    void set_size(vec2 s);

    // Parts: null when the object has none. Changing a part through these marks a redraw.
    image_part* image() const { return image_.get(); }
    text_part* text() const { return text_.get(); }
    animator_part* animator() const { return animator_.get(); }
    audio_source_part* audio() const { return audio_.get(); }
    image_part& add_image();
    text_part& add_text();
    animator_part& add_animator();
    audio_source_part& add_audio();
    void set_picture(picture p);
    void set_tint(color c);
    void set_text(std::string t);
    void set_text_color(color c);

    // The object holding the first text part on this object or below it, depth first.
    object* first_text_object();

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    component& add_component(std::unique_ptr<component> c);
    const std::vector<std::unique_ptr<component>>& components() const { return components_; }

    // Picture names 1 to 8 for picture changes, as the stage file lists them ("" = empty slot).
    const std::vector<std::string>& picture_slots() const { return picture_slots_; }
    void set_picture_slots(std::vector<std::string> names) { picture_slots_ = std::move(names); }

    bool kept() const { return kept_; }
    void set_kept(bool k) { kept_ = k; }

    std::vector<call>& tap_calls() { return tap_calls_; }
    const std::vector<call>& tap_calls() const { return tap_calls_; }

    // Starts a routine owned by this object: its first step runs inside this call.
    void start_routine(routine r);

private:
    friend class world;  // puts an object back as a snapshot of the world holds it
    void mark_changed() const;

    world* world_;
    std::string name_;
    bool active_ = true;
    bool kept_ = false;
    object* parent_ = nullptr;
    std::vector<std::unique_ptr<object>> children_;
    vec3 local_position_;
    vec3 local_scale_{1, 1, 1};
    vec2 size_{100, 100};
    std::unique_ptr<image_part> image_;
    std::unique_ptr<text_part> text_;
    std::unique_ptr<animator_part> animator_;
    std::unique_ptr<audio_source_part> audio_;
    std::vector<std::unique_ptr<component>> components_;
    std::vector<call> tap_calls_;
    std::vector<std::string> picture_slots_;
};

}  // namespace engine
