// The item box's operations that stage files call: the taps on icons, on the close control of
// the enlarged view and on the cards of the stages.
#include "game/itembox_object.hpp"

namespace game {

void register_itembox_operations(engine::registry& reg) {
    using engine::arg_kind;
    using text = const std::string&;
    reg.add_operation<itembox_object>("itembox_object", "icon_push", arg_kind::text,
                                      [](itembox_object& b, text icon) { b.icon_push(icon); });
    reg.add_operation<itembox_object>("itembox_object", "icon_w_push", arg_kind::none,
                                      [](itembox_object& b, text) { b.icon_w_push(); });
    reg.add_operation<itembox_object>("itembox_object", "icon_reposi", arg_kind::none,
                                      [](itembox_object& b, text) { b.icon_reposi(); });
    reg.add_operation<itembox_object>("itembox_object", "card_get", arg_kind::none,
                                      [](itembox_object& b, text) { b.card_get(); });
}

}  // namespace game
