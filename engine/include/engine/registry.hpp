// The game's component types and operations, by the names that stage files use. The engine
// knows no game names: the game registers them before the first stage loads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace engine {

// Reads a component's settings from its stage-file entry; every key must be taken, an unknown
// or malformed one is a stage error naming file, object and field.
class settings_reader {
public:
    settings_reader(const nlohmann::json& settings, std::string file, std::string object, std::string component);

    std::string text(const std::string& key, const std::string& fallback);
    float number(const std::string& key, float fallback);
    vec3 vector3(const std::string& key, vec3 fallback);
    void finish() const;  // throws when a key was not taken

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const;

private:
    const nlohmann::json* take(const std::string& key);

    const nlohmann::json& settings_;
    std::string file_, object_, component_;
    std::vector<std::string> taken_;
};

enum class arg_kind { none, text, integer, number };

struct component_type {
    std::function<std::unique_ptr<component>(settings_reader&)> make;
    std::function<component*(object&)> find;  // the component of this type on an object
    std::string default_host;                 // object carrying it when a call names no target
};

struct operation {
    std::string component_name;
    arg_kind arg = arg_kind::none;
    std::function<void(component&, const std::string&)> invoke;
};

class registry {
public:
    template <class C>
    void add_component(const std::string& name, std::string default_host = {}) {
        add_component<C>(name, std::move(default_host), [](settings_reader& s) { return std::make_unique<C>(s); });
    }
    // A component type made by make(settings), for components given more than their settings.
    template <class C, class Make>
    void add_component(const std::string& name, std::string default_host, Make make) {
        component_type t;
        t.make = [make](settings_reader& s) -> std::unique_ptr<component> { return make(s); };
        t.find = [](object& o) -> component* { return o.get<C>(); };
        t.default_host = std::move(default_host);
        components_[name] = std::move(t);
    }

    // An operation "component.name" whose argument the stage file gives as text, int or float.
    template <class C, class F>
    void add_operation(const std::string& comp, const std::string& name, arg_kind kind, F fn) {
        operation op;
        op.component_name = comp;
        op.arg = kind;
        op.invoke = [fn](component& c, const std::string& arg) { fn(static_cast<C&>(c), arg); };
        operations_[comp + "." + name] = std::move(op);
    }

    const component_type* find_component(const std::string& name) const;
    const operation* find_operation(const std::string& name) const;

private:
    std::map<std::string, component_type> components_;
    std::map<std::string, operation> operations_;
};

// Whether an argument text is valid for its kind (checked when a stage file loads).
bool valid_argument(arg_kind kind, const std::string& arg);

}  // namespace engine
