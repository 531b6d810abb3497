/*
 * Finds the scene objects that a stage's rules act on and turns each failed lookup into a thrown
 * missing_object, so the rules get a reference and need no null test.
 */
#include "stage_rules.hpp"

#include "engine/errors.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/names.hpp"

namespace game {

engine::object& stage_rules::named(const std::string& name) const {
    auto* o = m_.go(name);
    if (!o) throw engine::missing_object(name);
    return *o;
}

engine::object& stage_rules::text_holder(const std::string& name) const {
    auto* holder = named(name).first_text_object();
    if (!holder) throw engine::missing_object(name + " has no text");
    return *holder;
}

void stage_rules::show_text(const std::string& name, const std::string& text) const {
    text_holder(name).set_text(text);
}

common_object& stage_rules::part(const std::string& name) const {
    // An unknown name has already thrown inside named, so a null here means that the object exists
    // without this component, and the message says so.
    auto* c = named(name).get<common_object>();
    if (!c) throw engine::missing_object(name + " has no scene-object component");
    return *c;
}

itembox_object& stage_rules::box() const {
    auto* b = named(names::itembox).get<itembox_object>();
    if (!b) throw engine::missing_object(std::string(names::itembox) + " has no item box component");
    return *b;
}

}  // namespace game
