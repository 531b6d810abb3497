/*
 * Gives the engine's registry the game's component types and the operations that stage files call
 * by name. An operation is entered under its component's name and its own, with the kind of
 * argument it takes and a small function that passes the call on to the method. The ev operations
 * follow the stage table: with a stage_count of 3 the loop would register ev0, ev1 and ev2, each
 * bound to the event method of its own stage.
 */
#include "game/register_game.hpp"

#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"
#include "game/sound_object.hpp"
#include "stages/stage_table.hpp"

namespace game {

using engine::arg_kind;

void register_game(engine::registry& reg, kept_fields& kept) {
    // main_object needs a factory of its own because its constructor takes kept besides the
    // settings. The factory holds kept by reference, so kept must outlive every use the registry
    // makes of it.
    reg.add_component<main_object>("main_object", names::script_object, [&kept](engine::settings_reader& s) {
        return std::make_unique<main_object>(s, kept);
    });
    reg.add_component<common_object>("common_object");
    reg.add_component<sound_object>("sound_object");
    reg.add_component<itembox_object>("itembox_object", names::itembox);
    // The box's operations are registered beside its code. Renaming icon_push there would also
    // break itembox_object::is_icon, which recognises an icon by the text
    // "itembox_object.icon_push".
    register_itembox_operations(reg);

    reg.add_component<map_object>("map_object", names::map);

    using text = const std::string&;
    // The functions share one shape, the object and the argument text, so those registered with
    // arg_kind::none take the text too and leave it unnamed.
    reg.add_operation<main_object>("main_object", "test", arg_kind::none, [](main_object& m, text) { m.test(); });
    reg.add_operation<main_object>("main_object", "disp_scene", arg_kind::text,
                                   [](main_object& m, text scene) { m.disp_scene(scene); });
    reg.add_operation<main_object>("main_object", "mess_touch", arg_kind::none,
                                   [](main_object& m, text) { m.mess_touch(); });
    // Every stage's event method, by its number: taps in a stage file call "ev" + the number.
    for (int n = 0; n < stage_count; ++n)
        reg.add_operation<main_object>("main_object", "ev" + std::to_string(n), arg_kind::text,
                                       [event = stage_at(n).event](main_object& m, text en) { (m.*event)(en); });
    reg.add_operation<main_object>("main_object", "ending", arg_kind::none, [](main_object& m, text) { m.ending(); });
    reg.add_operation<main_object>("main_object", "canc_end", arg_kind::none,
                                   [](main_object& m, text) { m.canc_end(); });
    reg.add_operation<main_object>("main_object", "Privacy_Policy", arg_kind::none,
                                   [](main_object& m, text) { m.Privacy_Policy(); });
    reg.add_operation<main_object>("main_object", "data_load", arg_kind::none,
                                   [](main_object& m, text) { m.data_load(); });
    // This goes straight to data_del. The closing of the confirmation window, the flush to disk,
    // the new mark under START and the message belong to delete_confirmed and do not happen on
    // this path.
    reg.add_operation<main_object>("main_object", "data_del", arg_kind::none,
                                   [](main_object& m, text) { m.data_del(); });
    reg.add_operation<main_object>("main_object", "change_stage", arg_kind::text,
                                   [](main_object& m, text sc) { m.change_stage(sc); });
    // The argument arrives as text even for arg_kind::integer, so it is converted here: "3"
    // becomes 3. std::stoi throws on text that does not begin with a number or whose number does
    // not fit an int.
    reg.add_operation<main_object>("main_object", "change_s_stage", arg_kind::integer,
                                   [](main_object& m, text f) { m.change_s_stage(std::stoi(f)); });
    // A pick-up that no event rule gives: the item joins the box with its sound and sparkle.
    reg.add_operation<main_object>("main_object", "item_get", arg_kind::text,
                                   [](main_object& m, text item) { m.item_get(item); });
    reg.add_operation<map_object>("map_object", "map_disp", arg_kind::none, [](map_object& m, text) { m.map_disp(); });
    // Meant to be called on each tap, not just on a double one: map_w_push compares the time with
    // that of the tap before and decides for itself.
    reg.add_operation<map_object>("map_object", "map_w_push", arg_kind::none,
                                  [](map_object& m, text) { m.map_w_push(); });
    reg.add_operation<common_object>("common_object", "unvis1", arg_kind::none,
                                     [](common_object& c, text) { c.unvis1(); });
    reg.add_operation<common_object>("common_object", "unvis2", arg_kind::none,
                                     [](common_object& c, text) { c.unvis2(); });
    reg.add_operation<common_object>("common_object", "log", arg_kind::text,
                                     [](common_object& c, text line) { c.log(line); });
    reg.add_operation<sound_object>("sound_object", "play", arg_kind::text,
                                    [](sound_object& s, text name) { s.play(name); });
}

}  // namespace game
