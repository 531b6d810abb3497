// Stage 1's taps, the bedroom, which is the hub: the bag, the screwdriver halves, the box, and
// the key board of the hope box that turns each key brought back into a bridge to the next stage.
#include <string>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/flags/stage1.hpp"
#include "game/main_object.hpp"
#include "stage_rules.hpp"
#include "stages/stage_table.hpp"

namespace game {

namespace {

using namespace stage1;

// A text that is not a three-language message: one version per language.
struct by_language {
    const char* ja;
    const char* en;
    const char* zh;
};

// The screwdriver halves are twins: each one taken asks whether the other is already held.
struct driver_half {
    const char* name;
    int own_slot;
    int other_slot;
};
constexpr driver_half half_b{"g0111it_driver_b", driver_b_taken, driver_a_taken};
constexpr driver_half half_a{"g0110it_driver_a", driver_a_taken, driver_b_taken};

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

// The rules of the bedroom, acting through the controller's operations.
class bedroom : public stage_rules {
public:
    using stage_rules::stage_rules;

    void wake_up() { m_.wait_mess(0.3f, bed_message); }

    // The map and shrinking panel shows once, on the first visit.
    void map_tutorial() {
        if (flag(tutorial3_shown) != 0 || m_.pr_f != 0) return;
        flag(tutorial3_shown) = 1;
        m_.wait_vis("g0000et_tutorial3", 0.3f);
        show_in_language("tuto3_Text1", map_tip);
        show_in_language("tuto3_Text2", shrink_tip);
    }

    void take_driver_b() { take_half(half_b); }
    void take_driver_a() { take_half(half_a); }

    // The first way into the hope box's view, from the pillow or from the box, tells the change.
    void first_look_at_hope_box() {
        if (flag(room_changed_shown) != 0 || m_.pr_f != 0) return;
        m_.wait_mess(0.3f, room_changed_message);
        flag(room_changed_shown) = 1;
    }

    // Key k goes in when pr_f is 2k - 1: it shows in its slot in both views of the hope box and
    // lays the bridge to stage k + 1; the sixth opens the lid instead and ends saving and leaving.
    void insert_key() {
        if (!selected("g0000it_keyb")) return;
        const int k = m_.pr_f / 2 + 1;
        engine::log_line("鍵番号 " + std::to_string(k));
        engine::log_line("鍵穴 " + numbered("g0104it_key_0", k) + " " + numbered("g0110it_key_0", k));
        m_.vis1(numbered("g0104it_key_0", k));
        m_.vis1(numbered("g0110it_key_0", k));
        if (m_.pr_f > 10) {
            m_.unvis1("g0110it_futa");
            m_.unvis1("g0110et_yajirusi_d");
            m_.unvis1("g0000et_saveicon");
        } else {
            m_.vis1(numbered("g0104it_bridge0", k));
            m_.vis1(numbered("g0110it_bridge0", k));
            if (k == 2) m_.unvis1("g0104it_door");
        }
        m_.play("g0000so_item_use2");
        m_.del_i("g0000it_keyb");
        m_.pr_f += 1;
    }

    // The magic bag is taken: it shows on the player in every view from now on.
    void take_bag() {
        m_.play("g0000so_item_use1");
        flag(bag_taken) = 1;
        m_.unvis1("g0107it_kaban02");
        m_.unvis1("g0106it_kaban");
        m_.vis1("g0102ch_bag");
        m_.vis1("g0104ch_bag");
        m_.vis1("g0111ch_bag");
    }

    void look_at_bag() {
        m_.play("g0000so_item_use1");
        m_.wait_mess(0.3f, bag_message);
    }

    // The joined screwdriver opens the box.
    void open_box() {
        if (!selected("g0102it_driver_cb")) return;
        m_.play("g0000so_item_use1");
        m_.unvis1("g0108it_box");
        m_.unvis1("g0109it_box");
        m_.del_i("g0102it_driver_cb");
    }

private:
    // A half is carried only in the magic bag; the first half taken teaches the enlarged view,
    // the second the merging of items.
    void take_half(const driver_half& half) {
        if (flag(bag_taken) != 1) {
            m_.wait_mess(0, too_big_message);
            return;
        }
        m_.unvis1(half.name);
        m_.item_get(half.name);
        flag(half.own_slot) = 1;
        if (flag(half.other_slot) == 1) {
            m_.wait_vis("g0000et_tutorial2", 0.3f);
            show_in_language("g0000et_tutorial2", merge_tip);
        } else {
            m_.wait_vis("g0000et_tutorial1", 0.3f);
            show_in_language("g0000et_tutorial1", enlarge_tip);
        }
    }

    // Writes the version for the language; an unknown language leaves the text as it was.
    void show_in_language(const std::string& name, const by_language& text) const {
        switch (m_.lang) {
            case 1: show_text(name, text.ja); break;
            case 2: show_text(name, text.en); break;
            case 3: show_text(name, text.zh); break;
            default: break;
        }
    }
};

const auto bedroom_taps = tap_table<bedroom>{}
                              .on("g0101sc_bed", &bedroom::wake_up)
                              .on("g0000et_tutorial3", &bedroom::map_tutorial)
                              .on(half_b.name, &bedroom::take_driver_b)
                              .on("g0102et_yajirusi_r", &bedroom::first_look_at_hope_box)
                              .on("g0108et_yajirusi_l", &bedroom::first_look_at_hope_box)
                              .on(half_a.name, &bedroom::take_driver_a)
                              .on("g0110it_key_but", &bedroom::insert_key)
                              .on("g0107it_kaban02", &bedroom::take_bag)
                              .on("g0107it_kaban01", &bedroom::look_at_bag)
                              .on("g0109it_box", &bedroom::open_box);

}  // namespace

std::vector<std::string> stage1_event_names() { return bedroom_taps.names(); }

void main_object::ev1(const std::string& en) {
    engine::log_line("イベント1呼ばれた1 " + en);
    get_world().res().release_unused();
    bedroom b{*this};
    bedroom_taps.route(b, en);
}

}  // namespace game
