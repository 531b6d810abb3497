/*
 * Hands components their settings, looks up component types and operations by name, and tests
 * operation arguments. A settings_reader remembers each key it is asked for, so finish can refuse
 * the leftovers as unknown fields. A bad value throws a stage_error that names file, object and
 * field, while a failed lookup in the registry gives null.
 */
#include "engine/registry.hpp"

#include <algorithm>
#include <charconv>

#include "engine/errors.hpp"
#include "json_numbers.hpp"

namespace engine {

settings_reader::settings_reader(const nlohmann::json& settings, std::string file, std::string object,
                                 std::string component)
    : settings_(settings), file_(std::move(file)), object_(std::move(object)), component_(std::move(component)) {}

void settings_reader::fail(const std::string& key, const std::string& problem) const {
    throw stage_error(file_, object_, "components." + component_ + "." + key, problem);
}

const nlohmann::json* settings_reader::take(const std::string& key) {
    // Noted even when the key is absent: being asked for is what makes a key known to finish.
    taken_.push_back(key);
    auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &*it;
}

std::string settings_reader::text(const std::string& key, const std::string& fallback) {
    auto* v = take(key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "must be a string");
    return v->get<std::string>();
}

float settings_reader::number(const std::string& key, float fallback) {
    auto* v = take(key);
    if (!v) return fallback;
    if (!fits_float(*v)) fail(key, "must be a number a float can hold");
    return v->get<float>();
}

vec3 settings_reader::vector3(const std::string& key, vec3 fallback) {
    auto* v = take(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3) fail(key, "must be a list of 2 or 3 numbers");
    for (auto& e : *v)
        if (!fits_float(e)) fail(key, "must hold numbers a float can hold");
    // The third number is optional: [4, 5] gives z 0.
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0.0f};
}

// Call it after the last read, because a key not asked for yet counts as unknown.
void settings_reader::finish() const {
    for (auto& [k, v] : settings_.items())
        if (std::find(taken_.begin(), taken_.end(), k) == taken_.end()) fail(k, "unknown field");
}

const component_type* registry::find_component(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : &it->second;
}

const operation* registry::find_operation(const std::string& name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

bool valid_argument(arg_kind kind, const std::string& arg) {
    switch (kind) {
        case arg_kind::none: return arg.empty();
        case arg_kind::text: return true;
        case arg_kind::integer: {
            int v = 0;
            // The whole text must be the number: "12" passes, while "12a" stops early at the a. A
            // leading plus sign or space is refused by from_chars, and 99999999999 does not fit an
            // int and sets ec.
            auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
            return ec == std::errc{} && p == arg.data() + arg.size() && !arg.empty();
        }
        case arg_kind::number: {
            double v = 0;
            auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
            return ec == std::errc{} && p == arg.data() + arg.size() && !arg.empty();
        }
    }
    return false;
}

}  // namespace engine
