// Base of the script components that game code puts on objects. A component is found on its
// object by type; start() runs once, the first time its object is active, in start-order.
#pragma once

#include "engine/math.hpp"

namespace engine {

class object;
class world;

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

    object& owner() const { return *owner_; }
    world& get_world() const;
    bool started() const { return started_; }

private:
    friend class object;
    friend class world;
    object* owner_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
