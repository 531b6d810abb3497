// Base of the script components that game code puts on objects. A component is found on its
// object by type; start() runs once, the first time its object is active, in start-order.
#pragma once

#include <memory>

#include "engine/math.hpp"

namespace engine {

class object;
class world;

// What play has changed in one component, copied out of it (see copy_state).
struct component_state {
    virtual ~component_state() = default;
};

class component {
public:
    virtual ~component() = default;

    // Lower numbers start first when several components start together (a stage load).
    virtual int start_order() const { return 0; }
    virtual void start() {}
    // A drag that began on this object moved by (dx, dy) screen pixels, y up.
    virtual void on_drag(vec2 delta) { (void)delta; }
    virtual bool handles_drag() const { return false; }
    // A component that lives across stage loads makes its object kept (a top-level object).
    virtual bool keeps_owner_alive() const { return false; }

    // A copy of what play changes in the component, and putting it back: a world at rest is so
    // returned to a state in place (world::snapshot). Null when the component cannot be copied,
    // which leaves its world uncopyable; copyable_component copies one whose members are values.
    virtual std::unique_ptr<component_state> copy_state() const { return nullptr; }
    virtual void put_back(const component_state& state) { (void)state; }

    object& owner() const { return *owner_; }
    world& get_world() const;
    bool started() const { return started_; }

private:
    friend class object;
    friend class world;
    object* owner_ = nullptr;
    bool started_ = false;
};

// A copy of a value as a component's state.
template <class T>
struct state_copy : component_state {
    explicit state_copy(const T& v) : value(v) {}
    T value;
};

// A component whose members are plain values, and pointers into the tree it lives in, copied
// whole: put back into the same component, every pointer still names the same object.
template <class Self>
class copyable_component : public component {
public:
    std::unique_ptr<component_state> copy_state() const override {
        return std::make_unique<state_copy<Self>>(static_cast<const Self&>(*this));
    }
    void put_back(const component_state& state) override {
        static_cast<Self&>(*this) = static_cast<const state_copy<Self>&>(state).value;
    }
};

}  // namespace engine
