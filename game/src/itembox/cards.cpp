// The five card slots beside the box: each card found lights one, and the fifth starts the
// trade that darkens them one by one and gives the key, with its caption sliding across.
// A trade raises the progress once: a card found while it runs waits for its end.
#include <algorithm>
#include <string>

#include "box_places.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"

namespace game {

using engine::log_line;

namespace {

constexpr int card_slots = 5;
constexpr const char* card_picture = "g0000et_card";
constexpr const char* key_caption = "g0000et_key_telop";
constexpr const char* key_item = "g0000it_key";
const std::string key_icon = std::string(key_item) + "b";

// Waits until a stage time on the trade's own timeline. Chained waits would each round up to
// a whole frame and drift (at 30 frames a second 0.15 s is 4.5 frames); measured from the
// trade's start every step lands on the first frame at or after its time.
engine::wait_seconds until(const engine::world& w, double stage_time) {
    return engine::wait_seconds{std::max(0.0, stage_time - w.stage_time())};
}

}  // namespace

void itembox_object::set_up_cards() {
    for (int k = 0; k < card_slots; ++k) {
        auto& slot = active("g0000et_card_" + std::to_string(k));
        c_object.push_back(&slot);
        itembox::scene_part(slot).unvis1();
    }
}

void itembox_object::picture_card_slots() {
    if (bi_f != 1) return;
    for (auto* slot : c_object) controller().obj_put_pic(*slot, card_picture);
}

main_object& itembox_object::controller() const {
    if (!controller_) throw engine::missing_object(owner().name() + " was given no controller");
    return *controller_;
}

void itembox_object::card_add() {
    if (c_num + 1 >= static_cast<int>(c_object.size())) {
        log_line("カード枠がない " + std::to_string(c_num + 1));
        return;
    }
    ++c_num;
    itembox::scene_part(*c_object[static_cast<std::size_t>(c_num)]).vis1();
}

void itembox_object::card_get() {
    log_line("カードゲット");
    play("g0000so_get1");
    if (trading) {
        // The slots are being traded: the card lights the first slot once they are dark, as
        // one found just after the trade would, and starts no trade of its own.
        ++c_later;
        log_line("カード交換中 " + std::to_string(c_later));
        return;
    }
    card_add();
    if (c_num == card_slots - 1) {
        trade_cards();
        controller().pr_f += 1;
    }
}

void itembox_object::trade_cards() {
    trading = true;
    owner().start_routine(card_trade_co());
}

std::vector<std::string> itembox_object::held_when_settled() const {
    auto held = i_name;
    if (trading) held.push_back(key_icon);
    return held;
}

int itembox_object::cards_when_settled() const { return trading ? c_later - 1 : c_num; }

engine::routine itembox_object::card_trade_co() {
    auto& w = get_world();
    const double start = w.stage_time();
    co_await until(w, start + 1);
    // From the last lit slot to the first, 0.15 s apart.
    for (int i = 0; i <= c_num; ++i) {
        play("g0000so_card_change");
        itembox::scene_part(*c_object[static_cast<std::size_t>(c_num - i)]).unvis1();
        co_await until(w, start + 1 + 0.15 * (i + 1));
    }
    c_num = -1;
    play("g0000so_kagi_get");
    item_get(key_item);
    trading = false;
    for (; c_later > 0; --c_later) card_add();
    itembox::scene_part(active(key_caption)).move("-570,60,0,3,1");
}

}  // namespace game
