// The item box on "g0000et_itembox": the held icons laid out on the slot markers, selection and
// the cursor, the enlarged view, pick-up with sound and sparkle, taking out, change, the
// combination rules, and the cards that turn into the key.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/registry.hpp"
#include "engine/routine.hpp"

namespace game {

class itembox_object : public engine::component {
public:
    explicit itembox_object(engine::settings_reader& settings);
    // The box sets itself up before the controller, whose start-up may already fill it.
    int start_order() const override { return -10; }
    void start() override;

    std::vector<engine::object*> c_object;  // the five card slots
    int bi_f = 1;
    std::string i_select;    // selected icon name, "" for none
    std::string i_select2;   // icon of the latest tap on an icon
    std::string i_select_w;  // icon remembered by the double-tap check
    double ta_s_time = 0;  // stage time of the latest double-tap check: a float would blur 0.5 s
    std::vector<std::string> i_name;  // held icon names, entry k in slot k
    int c_num = -1;                   // cards held minus 1
    std::vector<std::string> i_comb;  // combination rules "A,B,R"

    // Contents and display.
    void item_disp();
    void icon_push(const std::string& name);
    void icon_w_push();
    void icon_reposi();
    int item_exit(const std::string& name) const;

    // Changes of the contents.
    void item_get(const std::string& name);     // an item name: its icon is name + "b"
    void item_get_ne(const std::string& name);  // the same, without sound and sparkle
    void del_i(const std::string& name);        // an icon name
    void item_cha(const std::string& name1, const std::string& name2);
    void item_comb();
    void item_eff(const std::string& name);
    void play(const std::string& name);
    void make_data();

    // Cards.
    void card_get();
    void card_add();

private:
    engine::object& active(const std::string& name) const;
    engine::routine item_eff_co(engine::vec3 p);
    engine::routine card_trade_co();

    // The rule that applies to the selection and the tapped icon, run; false when none does.
    bool combine();
    void set_up_cards();
};

// The operations that stage files call on the item box.
void register_itembox_operations(engine::registry& reg);

}  // namespace game
