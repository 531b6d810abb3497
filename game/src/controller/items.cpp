// The controller's item operations: each hands its call on to the item box of the stage.
#include "engine/log.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"

namespace game {

std::string main_object::select_i() const { return box().i_select; }

int main_object::item_exit(const std::string& name) const {
    engine::log_line("所持アイテム " + name);
    return box().item_exit(name);
}

void main_object::item_get(const std::string& name) {
    // The box starts the same sound again in this frame, so it is heard once, from the start.
    play("g0000so_get3");
    box().item_get(name);
}

void main_object::item_get_ne(const std::string& name) { box().item_get_ne(name); }

void main_object::del_i(const std::string& i_name) { box().del_i(i_name); }

void main_object::chit(const std::string& name1, const std::string& name2) { box().item_cha(name1, name2); }

}  // namespace game
