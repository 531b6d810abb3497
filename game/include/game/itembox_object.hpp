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

class main_object;

class itembox_object : public engine::copyable_component<itembox_object> {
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
    // An icon lies enlarged, its close control over everything until a tap.
    bool enlarged() const { return lowered_index >= 0; }
    double ta_s_time = 0;             // stage time of the latest double-tap check: a float would blur 0.5 s
    std::vector<std::string> i_name;  // held icon names, entry k in slot k
    int c_num = -1;                   // cards held minus 1
    std::vector<std::string> i_comb;  // combination rules "A,B,R"

    // Contents and display.
    void item_disp();
    void icon_push(const std::string& name);
    void icon_w_push();
    void icon_reposi();
    int item_exit(const std::string& name) const;
    int slot_count() const;                       // the slot markers the stage provides
    bool is_icon(const std::string& name) const;  // an item icon of this box

    // Changes of the contents.
    void item_get(const std::string& name);     // an item name: its icon is name + "b"
    void item_get_ne(const std::string& name);  // the same, without sound and sparkle
    void del_i(const std::string& name);        // an icon name
    // Puts an object where del_i puts what it takes, found or not among the active objects.
    static void park(engine::object& o);
    void item_cha(const std::string& name1, const std::string& name2);
    void item_comb();
    void item_eff(const std::string& name);
    void play(const std::string& name);
    void make_data();

    // Cards.
    void card_get();
    void card_add();
    // Starts the trade of the lit slots for the key; the caller raises the progress.
    void trade_cards();
    bool trading = false;  // from the fifth card until the key is in the box
    int c_later = 0;       // cards found during the trade, lit once it has ended
    // What the box holds and how many cards are lit once a running trade has ended: a save
    // taken during the trade keeps its outcome, the progress being raised already.
    std::vector<std::string> held_when_settled() const;
    int cards_when_settled() const;

    // The stage's controller, handed over by its start-up, which comes before any tap.
    void attach(main_object& controller) { controller_ = &controller; }
    // The card slots' pictures: the box hides its slots before the controller registers what is
    // active, so the controller's start-up has them given here.
    void picture_card_slots();

private:
    main_object& controller() const;
    main_object* controller_ = nullptr;
    engine::object& active(const std::string& name) const;
    engine::routine item_eff_co(engine::vec3 p);
    engine::routine card_trade_co();

    // Puts the box above the map and the buttons while an icon is enlarged; icon_reposi puts
    // it back to its place among its siblings, lowered_index (-1 while not raised).
    void raise_over_buttons();
    int lowered_index = -1;

    // The rule that applies to the selection and the tapped icon, run; false when none does.
    bool combine();
    void set_up_cards();
};

// The operations that stage files call on the item box.
void register_itembox_operations(engine::registry& reg);

}  // namespace game
