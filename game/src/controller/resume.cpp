// The resume path of a start-up: the stage is put back as the save text recorded it, as far as
// the stage still has what it names. What cannot be restored rejects the save before anything
// changes; names of pictures and hidden objects the stage no longer has are only left out.
#include <algorithm>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/save_text.hpp"
#include "stages/stage_table.hpp"

namespace game {

using engine::log_line;

namespace {

// Why the held items are not what this box can hold (an icon of the box each, none twice, no
// more than its slots); empty when they are.
std::string unholdable(const std::vector<std::string>& items, const itembox_object& box) {
    if (static_cast<int>(items.size()) > box.slot_count())
        return std::to_string(items.size()) + " items for " + std::to_string(box.slot_count()) + " slots";
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!box.is_icon(*it)) return *it + " is no item of this stage";
        if (std::find(items.begin(), it, *it) != it) return *it + " is held twice";
    }
    return {};
}

}  // namespace

std::string main_object::unrestorable(const save_record& r) const {
    if (r.sc_f != sc_f) return "it was saved in stage " + std::to_string(r.sc_f);
    if (std::find(s_name.begin(), s_name.end(), r.scene) == s_name.end()) return "this stage has no scene " + r.scene;
    auto* box_object = go(names::itembox);
    auto* items = box_object ? box_object->get<itembox_object>() : nullptr;
    if (!items) return "this stage has no item box";
    return unholdable(r.items, *items);
}

bool main_object::resume() {
    std::string why;
    auto record = read_save_text(ld, why);
    if (record) why = unrestorable(*record);
    if (!record || !why.empty()) {
        log_line("save_data cannot be continued: " + why + "; a new game begins");
        ld.clear();
        return false;
    }
    auto& items = box();
    pr_fs = pr_f = record->pr_f;
    disp_s_name = record->scene;
    log_line("切れ目1 アイテムフラグ");
    ev_f = record->flags;
    // A stage file changed since the save may have lost an object: the rest still holds.
    auto left_out = [](const std::string& n) { log_line("save_data: this stage has no " + n + "; left out"); };
    for (auto& [n, num] : record->pictures) {
        auto* c = go(n) ? go(n)->get<common_object>() : nullptr;
        if (c) c->chpic(num);
        else left_out(n);
    }
    for (auto* o : g_object) o->set_active(true);
    for (auto& n : record->hidden) {
        log_line("アイテムぼっくす？" + n);
        if (auto* o = go(n)) o->set_active(false);
        else left_out(n);
    }
    log_line(ld);
    items.i_name.insert(items.i_name.end(), record->items.begin(), record->items.end());
    items.item_disp();
    log_line("カードロード数 " + std::to_string(record->cards));
    for (int i = 0; i <= record->cards; ++i) items.card_add();
    log_line("カードロード数次 " + std::to_string(record->cards));
    // All five lit: saved during a trade, with the progress raised already. The trade ends
    // as it would have.
    if (items.c_num == static_cast<int>(items.c_object.size()) - 1) items.trade_cards();
    s6_c = record->s6_c;
    ld.clear();
    resume_displays();
    hide_all_scenes();
    disp_scene(disp_s_name);
    return true;
}

void main_object::resume_displays() {
    if (!is_stage(sc_f)) return;
    if (auto put_back = stage_at(sc_f).resume_displays) (this->*put_back)();
}

void main_object::hide_all_scenes() {
    for (auto& scene : s_name) unvis1(scene);
}

}  // namespace game
