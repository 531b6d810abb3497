// The resume path of a start-up: the stage is put back exactly as the save text recorded it.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/save_text.hpp"

namespace game {

using engine::log_line;

namespace {

// Every name the record holds must be an object of this stage, and every picture change needs
// a scene-object component; otherwise nothing may be restored.
std::string unknown_name(const save_record& r, const main_object& m) {
    auto missing = [&](const std::string& n) { return m.go(n) == nullptr; };
    if (missing(r.scene)) return r.scene;
    for (auto& [n, num] : r.pictures)
        if (missing(n) || !m.go(n)->get<common_object>()) return n;
    for (auto& n : r.hidden)
        if (missing(n)) return n;
    for (auto& n : r.items)
        if (missing(n) || !m.go(n)->get<common_object>()) return n;
    return {};
}

}  // namespace

bool main_object::resume() {
    std::string why;
    auto record = read_save_text(ld, why);
    if (record && record->sc_f != sc_f) why = "it was saved in stage " + std::to_string(record->sc_f);
    else if (record && !go(names::itembox)) why = "this stage has no item box";
    else if (record && !unknown_name(*record, *this).empty()) why = "this stage has no " + unknown_name(*record, *this);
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
    for (auto& [n, num] : record->pictures) go(n)->get<common_object>()->chpic(num);
    for (auto* o : g_object) o->set_active(true);
    for (auto& n : record->hidden) {
        log_line("アイテムぼっくす？" + n);
        go(n)->set_active(false);
    }
    log_line(ld);
    items.i_name.insert(items.i_name.end(), record->items.begin(), record->items.end());
    items.item_disp();
    log_line("カードロード数 " + std::to_string(record->cards));
    for (int i = 0; i <= record->cards; ++i) items.card_add();
    log_line("カードロード数次 " + std::to_string(record->cards));
    s6_c = record->s6_c;
    ld.clear();
    hide_all_scenes();
    disp_scene(disp_s_name);
    return true;
}

void main_object::hide_all_scenes() {
    for (auto& scene : s_name) unvis1(scene);
}

}  // namespace game
