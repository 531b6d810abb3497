// The controller's object registry and the operations that act on a named object.
#include <algorithm>

#include "engine/errors.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"

namespace game {

using engine::log_line;

// Compares whole names and returns the first match, so of two objects with one name the later is
// never reached. Hidden objects are found too, which vis1 needs to show them again.
engine::object* main_object::go(const std::string& obj_name) const {
    auto it = std::find_if(g_object.begin(), g_object.end(), [&](auto* o) { return o->name() == obj_name; });
    return it == g_object.end() ? nullptr : *it;
}

// Position in g_object of the object that go() would return, or -1 when there is none; check for
// -1 before using it as an index.
int main_object::gn(const std::string& obj_name) const {
    auto it = std::find_if(g_object.begin(), g_object.end(), [&](auto* o) { return o->name() == obj_name; });
    return it == g_object.end() ? -1 : static_cast<int>(it - g_object.begin());
}

// For names that must exist. Where a missing object is tolerated, as in resume(), go() is used
// instead.
engine::object& main_object::require(const std::string& name) const {
    auto* o = go(name);
    if (!o) throw engine::missing_object(name);
    return *o;
}

// Throws the same error for a missing object and for one without the component; only the text
// tells them apart.
common_object& main_object::part(const std::string& name) const {
    auto* c = require(name).get<common_object>();
    if (!c) throw engine::missing_object(name + " has no scene-object component");
    return *c;
}

map_object& main_object::map() const {
    auto* m = require(names::map).get<map_object>();
    if (!m) throw engine::missing_object(std::string(names::map) + " has no map component");
    return *m;
}

// Looked up anew on each call. unrestorable() tests for the box through go() first, so a stage
// without one rejects the save instead of throwing here.
itembox_object& main_object::box() const {
    auto* b = require(names::itembox).get<itembox_object>();
    if (!b) throw engine::missing_object(std::string(names::itembox) + " has no item box component");
    return *b;
}

// Logged before the lookup, so when the name is missing the log still shows which one was asked
// for.
void main_object::vis1(const std::string& name) {
    log_line("表示実行 " + name);
    part(name).vis1();
}

void main_object::unvis1(const std::string& name) {
    log_line("非表示実行 " + name);
    part(name).unvis1();
}

void main_object::chpic(const std::string& name, int num) {
    log_line("差し替え " + name + " " + std::to_string(num));
    part(name).chpic(num);
}

void main_object::play(const std::string& name) {
    log_line("音名　" + name);
    auto& o = require(name);
    // Playing from 0 restarts a sound that is still playing.
    get_world().play_audio(o);
    // Set after the start, so the sound is heard from its beginning.
    get_world().set_audio_position(o, 0);
}

void main_object::stop(const std::string& name) { get_world().stop_audio(require(name)); }

// Each early return leaves the object with the picture it had.
void main_object::obj_put_pic(engine::object& obj, const std::string& g_name) {
    auto data = get_world().res().load(names::picture_folder + g_name);
    if (!data) return;
    auto img = engine::decode_image(*data);
    if (!img) return;
    // Both sides must exceed 4 pixels, since 2 are cut from each edge: a width of 4 would leave 0,
    // a width of 5 leaves 1.
    if (img->width <= 4 || img->height <= 4) {
        log_line("picture too small to drop its border: " + g_name);
        return;
    }
    // The 2-pixel border of every picture file is dropped: it only guards against bleeding.
    engine::picture pic;
    // The picture refers to the whole decoded image and only narrows the area used: 104 by 54
    // pixels become 100 by 50 starting at (2, 2).
    pic.source = img;
    pic.x = 2;
    pic.y = 2;
    pic.w = img->width - 4;
    pic.h = img->height - 4;
    pic.pivot = {0, 0};
    pic.pixels_per_unit = 100;
    obj.set_picture(std::move(pic));
}

// Searches the world for an active object, unlike go(), so a controller whose object is hidden
// counts as missing and throws.
main_object& find_controller(engine::world& w) {
    auto* o = w.find_active(names::script_object);
    auto* m = o ? o->get<main_object>() : nullptr;
    if (!m) throw engine::missing_object(names::script_object);
    return *m;
}

}  // namespace game
