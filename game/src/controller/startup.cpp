// The start-up of a stage: it runs once, when the stage has loaded, before any tap.
#include <functional>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"

namespace game {

using engine::log_line;

main_object::main_object(engine::settings_reader& settings, kept_fields& kept)
    : pr_fs(kept.pr_fs),
      sc_f(kept.sc_f),
      ld(kept.ld),
      s6_c(kept.s6_c),
      lang(kept.lang),
      save_refused(kept.save_refused),
      studio_url(settings.text("studio_url", "https://hopebox.example.org/")),
      privacy_url(settings.text("privacy_url", "https://hopebox.example.org/privacy")),
      store_url_android(
          settings.text("store_url_android", "https://play.google.com/store/apps/details?id=org.example.hopebox")),
      store_url_ios(settings.text("store_url_ios", "https://apps.apple.com/app/hopebox")) {}

// Brings a loaded stage to the point where it takes taps. g_object is filled before
// assign_pictures, which walks it; then an empty ld starts a new game and a filled one is resumed.
void main_object::start() {
    log_line("****************main start ");
    get_world().dev().set_target_frame_rate(30);
    get_world().res().release_unused();
    // change_stage copied pr_f into pr_fs before requesting the stage, so progress carries over:
    // after change_s_stage(3), pr_f is 3 again here.
    pr_f = pr_fs;
    hand_out_controller();
    try {
        register_objects();
        get_g_scene();
        assign_pictures();
        fit_screen();
        apply_text_language();
        if (ld.empty()) {
            new_start();
        } else if (!resume()) {
            // The save did not fit: back to the title, which says so before a new game begins.
            save_refused = true;
            // change_stage raises the blocker and the loading text, and the return keeps
            // closing_step from taking them down before the title loads.
            change_stage("00");
            return;
        }
        closing_step();
        // The flag is cleared before the message is started, so each refusal is told once, and
        // only on the title.
        if (sc_f == 0 && save_refused) {
            save_refused = false;
            // Once the loading text is gone.
            tell_save_refused(0.6f);
        }
    } catch (const engine::missing_object& e) {
        // A stage whose data lacks a system element cannot finish starting; say which.
        log_line("stage " + get_world().stage_name() + " cannot start: " + e.what());
    }
}

void main_object::register_objects() { g_object = get_world().active_objects(); }

// Walks every root and its children depth first, kept roots included. An itembox_object is
// attached before its card slots are pictured.
void main_object::hand_out_controller() {
    std::function<void(engine::object&)> give = [&](engine::object& o) {
        if (auto* c = o.get<common_object>()) c->attach(*this);
        if (auto* b = o.get<itembox_object>()) {
            b->attach(*this);
            b->picture_card_slots();
        }
        if (auto* m = o.get<map_object>()) m->attach(*this);
        for (auto& child : o.children()) give(*child);
    };
    for (auto& root : get_world().roots()) give(*root);
    for (auto& root : get_world().kept_roots()) give(*root);
}

// A name of UISprite or None is only logged; it still goes to obj_put_pic.
void main_object::assign_pictures() {
    if (bi_f != 1) return;
    for (auto* o : g_object) {
        log_line("割り当て　" + std::to_string(bi_f));
        if (!o->image()) continue;
        const std::string name = o->image()->placeholder;
        if (name == "UISprite" || name == "None") log_line("ななし　" + o->name());
        obj_put_pic(*o, name);
    }
}

// Shrinks the canvas on screens narrower than 9:16 and leaves wider ones alone. For 1080 by 2400,
// r is 0.45 and k is 0.45 / 0.5625 = 0.8, applied to x and y while z is kept.
void main_object::fit_screen() {
    auto size = get_world().dev().display_size();
    double r = static_cast<double>(size.width) / static_cast<double>(size.height);
    if (r >= 0.5625) return;
    auto* canvas = get_world().find_active(names::canvas);
    if (!canvas) throw engine::missing_object(names::canvas);
    auto k = static_cast<float>(r / 0.5625);
    canvas->set_local_scale({k, k, canvas->local_scale().z});
}

void main_object::set_mess_text(const std::string& text) {
    auto* holder = require(names::mess).first_text_object();
    if (!holder) throw engine::missing_object(std::string(names::mess) + " has no text");
    holder->set_text(text);
}

// Hides the questions and the fade at once, but keeps the loading text and the blocker for half a
// second. The two waits run side by side, so they take 0.5 s, not 1.
void main_object::closing_step() {
    for (auto* n : {names::yes_home, names::yes_bed, names::yes_save, names::yes_delete, names::mess_but, names::fade})
        unvis1(n);
    set_mess_text(names::loading_text);
    wait_unvis(names::mess, 0.5f);
    wait_unvis(names::no_operate, 0.5f);
}

std::unique_ptr<engine::component_state> main_object::copy_state() const {
    return std::make_unique<engine::state_copy<main_fields>>(*this);
}

// Overwrites only the main_fields part. The cast is unchecked, so state must be one that
// copy_state made.
void main_object::put_back(const engine::component_state& state) {
    static_cast<main_fields&>(*this) = static_cast<const engine::state_copy<main_fields>&>(state).value;
}

}  // namespace game
