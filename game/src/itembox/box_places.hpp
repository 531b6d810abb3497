// What the item box's source files share: the park position outside the screen and the
// scene-object component of an object the box shows, hides or rests at a slot.
#pragma once

#include <string>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "game/common_object.hpp"

namespace game::itembox {

// The selection frame, moved onto the selected icon.
inline constexpr const char* cursor = "g0000et_item_cursor";

// Icons that leave the box, the cursor and the sparkle wait here, above and left of the screen.
inline constexpr engine::vec3 park_position{-400, 600, 0};

inline common_object& scene_part(engine::object& o) {
    auto* c = o.get<common_object>();
    if (!c) throw engine::missing_object(o.name() + " has no scene-object component");
    return *c;
}

}  // namespace game::itembox
