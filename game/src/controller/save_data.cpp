// The three stored values: the saved game, the language and the review flag.
#include <stdexcept>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/save_text.hpp"
#include "game/stages.hpp"

namespace game {

using engine::log_line;

namespace {
const char* const save_key = "save_data";
const char* const lang_key = "lang_data";
const char* const rev_key = "rev_data";
// What the player is told when a save cannot be written, in the message window.
const char* const save_failed_text = " データを保存できませんでした。, The data could not be saved., 資料無法儲存。";
}  // namespace

save_record main_object::save_state() const {
    auto& items = box();
    save_record r;
    r.pr_f = pr_f;
    r.sc_f = sc_f;
    r.scene = disp_s_name;
    r.flags = ev_f;
    for (auto* o : g_object)
        if (auto* c = o->get<common_object>(); c && c->g_num != 0) r.pictures.emplace_back(o->name(), c->g_num);
    for (auto* o : g_object)
        if (!o->active_self()) r.hidden.push_back(o->name());
    r.items = items.held_when_settled();
    r.cards = items.cards_when_settled();
    r.s6_c = s6_c;
    return r;
}

std::string main_object::save_text() const { return write_save_text(save_state()); }

void main_object::data_save() {
    auto text = save_text();
    auto& kv = get_world().kv();
    auto last_good = kv.get(save_key);
    kv.set(save_key, text);
    if (!flush_store()) {
        // The last good save stays the one a continue finds, in memory as on disk, and the
        // player learns that this one was not kept.
        if (last_good) kv.set(save_key, *last_good);
        else kv.del(save_key);
        wait_mess(0, save_failed_text);
        return;
    }
    log_line("保存 " + text);
}

bool main_object::flush_store() {
    try {
        get_world().kv().flush();
        return true;
    } catch (const std::runtime_error& e) {
        log_line(std::string("保存できない ") + e.what());
        return false;
    }
}

void main_object::data_load() {
    auto saved = get_world().kv().get(save_key);
    if (!saved) {
        log_line("save_data none: a new game begins");
        change_stage("01");
        return;
    }
    std::string why;
    auto record = read_save_text(*saved, why);
    if (!record) {
        // A damaged or foreign save must not half restore a stage: it stays stored as it is,
        // and the game begins anew once the player has been told.
        log_line("save_data cannot be continued: " + why + "; a new game begins");
        tell_save_refused(0);
        return;
    }
    vis1(names::mess);
    set_mess_text(names::loading_text);
    ld = *saved;
    sc_f = record->sc_f;
    get_world().request_stage(stage_file_name(sc_f));
}

void main_object::data_del() {
    auto& kv = get_world().kv();
    for (auto* key : {save_key, lang_key, rev_key}) kv.del(key);
    log_line("データ削除した ");
}

void main_object::lang_save() {
    auto& kv = get_world().kv();
    kv.set(lang_key, std::to_string(lang));
    // When it cannot be written the store still holds it for this run.
    flush_store();
    apply_text_language();
}

int language_for(const std::string& system_language) {
    if (system_language == "Japanese") return 1;
    if (system_language == "ChineseSimplified" || system_language == "ChineseTraditional" ||
        system_language == "Chinese")
        return 3;
    return 2;
}

std::optional<int> stored_language(const engine::store& kv) {
    // Only 1, 2 and 3 are languages; anything else stored counts as nothing stored.
    auto stored = kv.get(lang_key);
    if (stored && (*stored == "1" || *stored == "2" || *stored == "3")) return std::stoi(*stored);
    return std::nullopt;
}

void main_object::lang_load() {
    if (auto stored = stored_language(get_world().kv())) {
        lang = *stored;
        apply_text_language();
        return;
    }
    auto name = get_world().dev().system_language();
    log_line("言語 " + name);
    auto* holder = require("lang_Text").first_text_object();
    if (!holder) throw engine::missing_object("lang_Text has no text");
    holder->set_text(" 言語種別　" + name);
    lang = language_for(name);
    lang_save();
}

std::string main_object::rev_load() { return get_world().kv().get(rev_key).value_or("0"); }

void main_object::rev_save(const std::string& rev) {
    log_line("レビューフラグ保存 " + rev);
    auto& kv = get_world().kv();
    kv.set(rev_key, rev);
    flush_store();
}

void main_object::apply_text_language() {
    // Japanese and Traditional Chinese share code points but not glyph shapes.
    get_world().set_text_language(lang == 1 ? "ja" : lang == 3 ? "zh-tw" : "en");
}

}  // namespace game
