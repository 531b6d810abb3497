#include "game/register_game.hpp"


#include "game/common_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "game/sound_object.hpp"

namespace game {

using engine::arg_kind;

void register_game(engine::registry& reg) {
    reg.add_component<main_object>("main_object", names::script_object);
    reg.add_component<common_object>("common_object");
    reg.add_component<sound_object>("sound_object");

    reg.add_operation<main_object>("main_object", "test", arg_kind::none, [](main_object& m, const std::string&) { m.test(); });
    reg.add_operation<common_object>("common_object", "unvis2", arg_kind::none,
                                     [](common_object& c, const std::string&) { c.unvis2(); });
    reg.add_operation<common_object>("common_object", "log", arg_kind::text,
                                     [](common_object& c, const std::string& text) { c.log(text); });
    reg.add_operation<sound_object>("sound_object", "play", arg_kind::text,
                                    [](sound_object& s, const std::string& name) { s.play(name); });
}

}  // namespace game
