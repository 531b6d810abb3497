// Stage 1's taps: each rule tests the event name, the selection and the flags, then acts.
// The bedroom is the hub: the bag, the screwdriver halves, the box, and the key board of the
// hope box that turns each key brought back into a bridge to the next stage.
#include <cstddef>
#include <string>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

// Stage 1's slots of ev_f.
constexpr std::size_t room_changed_shown = 0;  // the room-changed message was shown
constexpr std::size_t tutorial3_shown = 60;    // the map and shrinking panel was shown
constexpr std::size_t bag_taken = 70;          // large things can be carried from now on

// A text that is not a three-language message: one version per language.
struct by_language {
    const char* ja;
    const char* en;
    const char* zh;
};

// The screwdriver halves are twins: each one taken asks whether the other is already held.
struct driver_half {
    const char* name;
    std::size_t own_slot;
    std::size_t other_slot;
};
constexpr driver_half half_b{"g0111it_driver_b", 1, 2};
constexpr driver_half half_a{"g0110it_driver_a", 2, 1};

constexpr const char* bed_message =
    " 朝起きたら\n また体が小さくなっていた, Woke up and found the body\n became small again., "
    "早上起床發現身體又變小了。";
constexpr const char* room_changed_message =
    " 部屋が様変わりしている。\n 目の前に不思議な物がある。, The look of room is changing.\n There is a mysterious "
    "thing\n in front., "
    "房間的樣子正在改變。";
constexpr const char* bag_message =
    " 不思議なカバンだ\n どんな大きな物も入りそうだ, It`s a magical bag. Seems can\n put quite a big object in it., "
    "是個不可思議的包包。\n 看起來可以放蠻大的東西。";
constexpr const char* too_big_message =
    " このアイテムは\n 大きすぎて持ち運べない。, This item is too big to move., 這個道具太大了無法搬運。";

constexpr by_language map_tip{" マップ表示で自分の居場所が\n 確認出来ます。", " Tap on the map to see\n where you are.",
                              " 按下地圖可以確認自己的所在地。"};
constexpr by_language shrink_tip{" 素早く2回タップで\n 小さくなります。", " Double tap to minimize.",
                                 " 快速點擊兩下可以縮小。"};
constexpr by_language enlarge_tip{" アイテムは素早く2回タップで\n 大きく表示されます。",
                                  " Double tap to see large image.", " 快速按兩下物品會放大顯示。"};
constexpr by_language merge_tip{" アイテムには、他のアイテムと\n 合体出来る物があります。",
                                " There are some items can\n merge with others.",
                                " 道具之中，\n 有可以和其他道具合體的東西。"};

// Writes the version for the language into the first text element of the named object or
// below it; an unknown language leaves the text as it was.
void set_text(main_object& m, const std::string& name, const by_language& text) {
    const char* chosen = nullptr;
    switch (main_object::lang) {
        case 1: chosen = text.ja; break;
        case 2: chosen = text.en; break;
        case 3: chosen = text.zh; break;
        default: return;
    }
    auto* o = m.go(name);
    auto* holder = o ? o->first_text_object() : nullptr;
    if (!holder) throw engine::missing_object(name + " has no text");
    holder->set_text(chosen);
}

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

// A half is carried only in the magic bag; the first half taken teaches the enlarged view,
// the second the merging of items.
void take_half(main_object& m, const driver_half& half) {
    if (m.ev_f[bag_taken] != 1) {
        m.wait_mess(0, too_big_message);
        return;
    }
    m.unvis1(half.name);
    m.item_get(half.name);
    m.ev_f[half.own_slot] = 1;
    if (m.ev_f[half.other_slot] == 1) {
        m.wait_vis("g0000et_tutorial2", 0.3f);
        set_text(m, "g0000et_tutorial2", merge_tip);
    } else {
        m.wait_vis("g0000et_tutorial1", 0.3f);
        set_text(m, "g0000et_tutorial1", enlarge_tip);
    }
}

// Key k goes in when pr_f is 2k - 1: it shows in its slot in both views of the hope box and
// lays the bridge to stage k + 1; the sixth opens the lid instead and ends saving and leaving.
void insert_key(main_object& m) {
    const int k = m.pr_f / 2 + 1;
    engine::log_line("鍵番号 " + std::to_string(k));
    engine::log_line("鍵穴 " + numbered("g0104it_key_0", k) + " " + numbered("g0110it_key_0", k));
    m.vis1(numbered("g0104it_key_0", k));
    m.vis1(numbered("g0110it_key_0", k));
    if (m.pr_f > 10) {
        m.unvis1("g0110it_futa");
        m.unvis1("g0110et_yajirusi_d");
        m.unvis1("g0000et_saveicon");
    } else {
        m.vis1(numbered("g0104it_bridge0", k));
        m.vis1(numbered("g0110it_bridge0", k));
        if (k == 2) m.unvis1("g0104it_door");
    }
    m.play("g0000so_item_use2");
    m.del_i("g0000it_keyb");
    m.pr_f += 1;
}

}  // namespace

void main_object::ev1(const std::string& en) {
    engine::log_line("イベント1呼ばれた1 " + en);
    get_world().res().release_unused();

    if (en == "g0101sc_bed") wait_mess(0.3f, bed_message);

    if (en == "g0000et_tutorial3" && ev_f[tutorial3_shown] == 0 && pr_f == 0) {
        ev_f[tutorial3_shown] = 1;
        wait_vis("g0000et_tutorial3", 0.3f);
        set_text(*this, "tuto3_Text1", map_tip);
        set_text(*this, "tuto3_Text2", shrink_tip);
    }

    if (en == half_b.name) take_half(*this, half_b);

    // The first way into the hope box's view, from the pillow or from the box, tells the change.
    if ((en == "g0102et_yajirusi_r" || en == "g0108et_yajirusi_l") && ev_f[room_changed_shown] == 0 && pr_f == 0) {
        wait_mess(0.3f, room_changed_message);
        ev_f[room_changed_shown] = 1;
    }

    if (en == half_a.name) take_half(*this, half_a);

    if (en == "g0110it_key_but" && select_i() == "g0000it_keyb") insert_key(*this);

    if (en == "g0107it_kaban02") {
        play("g0000so_item_use1");
        ev_f[bag_taken] = 1;
        unvis1("g0107it_kaban02");
        unvis1("g0106it_kaban");
        vis1("g0102ch_bag");
        vis1("g0104ch_bag");
        vis1("g0111ch_bag");
    }

    if (en == "g0107it_kaban01") {
        play("g0000so_item_use1");
        wait_mess(0.3f, bag_message);
    }

    if (en == "g0109it_box" && select_i() == "g0102it_driver_cb") {
        play("g0000so_item_use1");
        unvis1("g0108it_box");
        unvis1("g0109it_box");
        del_i("g0102it_driver_cb");
    }
}

}  // namespace game
