#include "stage_rules.hpp"

#include "engine/errors.hpp"
#include "game/common_object.hpp"

namespace game {

std::string numbered(const std::string& prefix, int k) { return prefix + std::to_string(k); }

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
    auto* c = named(name).get<common_object>();
    if (!c) throw engine::missing_object(name + " has no scene-object component");
    return *c;
}

}  // namespace game
