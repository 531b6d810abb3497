// Turns checked stage descriptions into objects, with the game's components and operations
// looked up in the registry; anything the registry does not know is a stage error.
#include "engine/errors.hpp"
#include "engine/registry.hpp"
#include "engine/stage_file.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {

// Checks one tap call while the stage is built, so that a mistake is reported with its file and
// object and not at the first tap.
void check_call(const registry& reg, const object_desc& d, const call& c) {
    auto* op = reg.find_operation(c.op);
    if (!op) throw stage_error(d.file, d.name, "tap.op", "unknown operation \"" + c.op + "\"");
    if (op->arg == arg_kind::none && !c.arg.empty())
        throw stage_error(d.file, d.name, "tap.arg", "\"" + c.op + "\" takes no argument");
    if (op->arg != arg_kind::none && !valid_argument(op->arg, c.arg))
        throw stage_error(d.file, d.name, "tap.arg", "\"" + c.arg + "\" is no valid argument for \"" + c.op + "\"");
    // A call without a target needs a place to run: either this object carries the operation's
    // component, or the component's type names a default host.
    if (c.target.empty()) {
        bool on_self = false;
        for (auto& comp : d.components) on_self |= comp.type == op->component_name;
        auto* type = reg.find_component(op->component_name);
        if (!on_self && (!type || type->default_host.empty()))
            throw stage_error(d.file, d.name, "tap.on",
                              "\"" + c.op + "\" needs the object that carries " + op->component_name);
    }
}

// Builds one object with its parts, components and, by recursion, its children. The result has no
// parent yet; a throw on the way frees what was built, as unique pointers hold it.
std::unique_ptr<object> build(world& w, const object_desc& d) {
    auto o = std::make_unique<object>(w, d.name);
    o->set_active(d.active);
    o->set_kept(d.kept);
    o->set_local_position(d.position);
    o->set_local_scale({d.scale.x, d.scale.y, 1});
    o->set_size(d.size);
    if (d.image) {
        auto& img = o->add_image();
        img.placeholder = d.image->picture;
        img.tint = d.image->tint;
        img.catches_taps = d.image->catches_taps;
    }
    if (d.text) o->add_text() = *d.text;
    if (d.animator) o->add_animator() = *d.animator;
    if (d.audio) o->add_audio() = *d.audio;
    o->set_picture_slots(d.pictures);
    for (auto& c : d.components) {
        auto* type = w.reg().find_component(c.type);
        if (!type) throw stage_error(d.file, d.name, "components." + c.type, "unknown component");
        settings_reader settings(c.settings, d.file, d.name, c.type);
        auto comp = type->make(settings);
        // Must follow make, which does the reading; what make did not ask for is refused before
        // the component joins the object.
        settings.finish();
        // So an object can be kept without its description saying so, which is why the test on
        // children below looks at the built object.
        if (comp->keeps_owner_alive()) o->set_kept(true);
        o->add_component(std::move(comp));
    }
    for (auto& c : d.tap) check_call(w.reg(), d, c);
    o->tap_calls() = d.tap;
    for (auto& child : d.children) {
        auto built = build(w, child);
        if (built->kept())
            throw stage_error(child.file, child.name, "components", "only top-level objects can be kept");
        // The child is complete, components included, before it gets its parent.
        o->add_child(std::move(built));
    }
    return o;
}

}  // namespace

// The roots come back in the order of the description, owned by the caller.
std::vector<std::unique_ptr<object>> build_objects(world& w, const stage_desc& stage) {
    std::vector<std::unique_ptr<object>> roots;
    for (auto& d : stage.objects) roots.push_back(build(w, d));
    return roots;
}

}  // namespace engine
