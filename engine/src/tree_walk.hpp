// Walks over the world's objects, depth first in child order: the stage's roots, then the kept
// ones. Shared by the parts of the world (input, stage loading, routines).
#pragma once

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace engine {

template <class F>
void walk_tree(object& o, F& f, bool include_inactive) {
    if (!include_inactive && !o.active_self()) return;
    f(o);
    for (auto& c : o.children()) walk_tree(*c, f, include_inactive);
}

template <class F>
void world::walk(F&& f, bool include_inactive) const {
    for (auto& r : roots_) walk_tree(*r, f, include_inactive);
    for (auto& r : kept_) walk_tree(*r, f, include_inactive);
}

}  // namespace engine
