/*
 * Reads a stage's JSON into plain descriptions, from which the objects are built later.
 * parse_stage_file opens the file and hands its list to a parser, which goes through the objects
 * depth first and puts the contents of shared pieces in place of their include entries. A
 * field_reader stands over each JSON object and refuses wrong types and unknown keys. Component
 * and operation names are only carried along here, not looked up. Mistakes in the content end the
 * read with a stage_error that names the file and, where known, object and field.
 */
#include "engine/stage_file.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/errors.hpp"
#include "engine/registry.hpp"
#include "engine/world.hpp"
#include "json_numbers.hpp"

namespace engine {
namespace {

using json = nlohmann::json;

// Reads the fields of one JSON object; each key must be taken once, leftovers are errors.
class field_reader {
public:
    // The prefix carries its own dot: "image." and key "color" are reported as "image.color".
    field_reader(const json& j, std::string file, std::string object, std::string prefix = {})
        : j_(j), file_(std::move(file)), object_(std::move(object)), prefix_(std::move(prefix)) {
        if (!j_.is_object()) fail("", "must be an object");
    }

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw stage_error(file_, object_, prefix_ + key, problem);
    }

    const json* get(const std::string& key) {
        // Noted even when absent, because asking is what makes a key known to finish. Asking twice
        // does no harm.
        taken_.insert(key);
        auto it = j_.find(key);
        // Points into the JSON the reader was given, so it is valid only as long as that is.
        return it == j_.end() ? nullptr : &*it;
    }

    // The fallback is for a missing key only; an explicit null is there, is no string and fails.
    std::string text(const std::string& key, const std::string& fallback = {}) {
        auto* v = get(key);
        if (!v) return fallback;
        if (!v->is_string()) fail(key, "must be a string");
        return v->get<std::string>();
    }
    bool flag(const std::string& key, bool fallback) {
        auto* v = get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(key, "must be true or false");
        return v->get<bool>();
    }
    float number(const std::string& key, float fallback) {
        auto* v = get(key);
        if (!v) return fallback;
        if (!v->is_number()) fail(key, "must be a number");
        return as_float(*v, key);
    }
    // An absent key gives an empty list. The callers here ask for at least 2 numbers, so to them
    // empty can only mean absent, and a written [] is an error.
    std::vector<float> numbers(const std::string& key, std::size_t min_count, std::size_t max_count) {
        auto* v = get(key);
        if (!v) return {};
        if (!v->is_array() || v->size() < min_count || v->size() > max_count)
            fail(key, "must be a list of " + std::to_string(min_count) +
                          (min_count == max_count ? "" : " to " + std::to_string(max_count)) + " numbers");
        std::vector<float> out;
        for (auto& e : *v) {
            if (!e.is_number()) fail(key, "must hold numbers only");
            out.push_back(as_float(e, key));
        }
        return out;
    }
    color tint(const std::string& key, color fallback) {
        auto n = numbers(key, 3, 4);
        if (n.empty()) return fallback;
        // Three numbers leave alpha at 1: [1, 0, 0] reads as 1, 0, 0, 1.
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
    // Call it after the last get, since a key not asked for yet is reported as unknown.
    void finish() const {
        for (auto& [k, v] : j_.items())
            if (!taken_.count(k)) fail(k, "unknown field");
    }

    // A number a float can hold; converting a larger one would be undefined.
    float as_float(const json& v, const std::string& key) const {
        if (!fits_float(v)) fail(key, "must be a number a float can hold");
        return v.get<float>();
    }

    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }

private:
    // A reference and no copy: the JSON must outlive its reader.
    const json& j_;
    std::string file_, object_, prefix_;
    std::set<std::string> taken_;
};

// The stage files nest a dozen levels at most. The reader of objects and the copies of their
// settings walk the nesting recursively, so a file nested thousands deep would overflow the
// stack; it is refused while it is read, before any of that runs.
constexpr int max_nesting = 100;

// Not derived from json::exception, so that it reaches its own handler and gets its own message.
struct nested_too_deep {};

// Errors name the file by display, the short form; the full path appears only when it cannot be
// opened.
json read_json(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw stage_error(display, "", "", "cannot open " + file.string());
    // The parser calls this while it reads, so the throw stops it at the first level too deep.
    // Returning true keeps the value.
    auto bound_depth = [](int depth, json::parse_event_t, json&) {
        if (depth > max_nesting) throw nested_too_deep{};
        return true;
    };
    try {
        return json::parse(in, bound_depth);
    } catch (const nested_too_deep&) {
        throw stage_error(display, "", "", "nested more than " + std::to_string(max_nesting) + " levels deep");
    } catch (const json::exception& e) {
        // Syntax, and numbers too large to hold (1e400), which the reader reports apart.
        throw stage_error(display, "", "", std::string("not valid JSON: ") + e.what());
    }
}

// The state of one stage's parse, shared by the recursive calls below.
struct parser {
    std::filesystem::path shared_dir;
    // The pieces being read at this moment, outermost first.
    std::vector<std::string> include_stack;

    // An include entry is replaced by the piece's objects at the same place: A, an include of B
    // and C, then D gives A, B, C, D. The owner and field serve error messages only.
    std::vector<object_desc> parse_list(const json& list, const std::string& file, const std::string& owner,
                                        const std::string& field) {
        if (!list.is_array()) throw stage_error(file, owner, field, "must be a list of objects");
        std::vector<object_desc> out;
        for (auto& entry : list) {
            if (entry.is_object() && entry.contains("include")) {
                field_reader r(entry, file, owner, field + ".");
                auto piece = r.text("include");
                // An include entry can hold nothing but its piece name, so an extra key beside it
                // is refused and not silently lost.
                r.finish();
                for (auto& d : parse_piece(piece, file, owner)) out.push_back(std::move(d));
            } else {
                out.push_back(parse_object(entry, file));
            }
        }
        return out;
    }

    std::vector<object_desc> parse_piece(const std::string& piece, const std::string& from_file,
                                         const std::string& owner) {
        // The name becomes part of a path, so it may not lead out of shared_dir; an empty one is
        // refused here too.
        if (!resources::valid_name(piece))
            throw stage_error(from_file, owner, "include", "\"" + piece + "\" is no piece name");
        // If a includes b and b includes a, the stack holds a and b when a comes up again, and the
        // recursion ends here. The same piece twice side by side is allowed, as the first is
        // popped by then.
        for (auto& p : include_stack)
            if (p == piece) throw stage_error(from_file, owner, "include", "\"" + piece + "\" includes itself");
        auto path = shared_dir / (piece + ".json");
        std::string display = "shared/" + piece + ".json";
        if (!std::filesystem::exists(path))
            throw stage_error(from_file, owner, "include", "no shared piece \"" + piece + "\"");
        // A throw before the matching pop leaves the name on the stack, but it ends the whole
        // parse as well.
        include_stack.push_back(piece);
        auto j = read_json(path, display);
        field_reader r(j, display, "");
        auto* objects = r.get("objects");
        r.text("about");
        r.finish();
        // Tested after finish, so a misspelt key is reported as unknown rather than as a missing
        // list.
        if (!objects) throw stage_error(display, "", "objects", "missing");
        auto out = parse_list(*objects, display, "", "objects");
        include_stack.pop_back();
        return out;
    }

    object_desc parse_object(const json& j, const std::string& file) {
        if (!j.is_object()) throw stage_error(file, "", "objects", "each entry must be an object");
        object_desc d;
        // Kept with each object, so that later errors about one from a shared piece name the
        // piece's file and not the stage's.
        d.file = file;
        {
            // Read straight from the JSON, because the field_reader below needs the name for its
            // own messages.
            auto it = j.find("name");
            if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
                throw stage_error(file, "", "name", "every object needs a name");
            d.name = it->get<std::string>();
        }
        field_reader r(j, file, d.name);
        // Asked for again only so that finish knows the key.
        r.text("name");
        r.text("about");  // a note for whoever edits the file
        d.active = r.flag("active", true);
        d.kept = r.flag("kept", false);
        // The order is x, y, width, height: [10, 20, 300, 40] puts a 300 by 40 object at 10, 20.
        // Without a rect the description's defaults stay.
        if (auto rect = r.numbers("rect", 4, 4); !rect.empty()) {
            d.position = {rect[0], rect[1], 0};
            d.size = {rect[2], rect[3]};
            if (d.size.x < 0 || d.size.y < 0) r.fail("rect", "width and height must not be negative");
        }
        // Must come after the rect, which sets z to 0.
        d.position.z = r.number("z", 0);
        if (auto s = r.numbers("scale", 2, 2); !s.empty()) d.scale = {s[0], s[1]};

        // Each part below gets a field_reader of its own, so its unknown keys are reported under
        // its own prefix.
        if (auto* v = r.get("image")) d.image = parse_image(*v, file, d.name);
        if (auto* v = r.get("text")) d.text = parse_text(*v, file, d.name);
        if (auto* v = r.get("animator")) d.animator = parse_animator(*v, file, d.name);
        if (auto* v = r.get("audio")) d.audio = parse_audio(*v, file, d.name);
        if (auto* v = r.get("pictures")) {
            if (!v->is_array() || v->size() > 8) r.fail("pictures", "must be a list of at most 8 picture names");
            for (auto& p : *v) {
                if (!p.is_string()) r.fail("pictures", "must hold picture names");
                d.pictures.push_back(p.get<std::string>());
            }
        }
        if (auto* v = r.get("components")) {
            if (!v->is_object()) r.fail("components", "must map component names to their settings");
            // nlohmann::json keeps object keys sorted, so the components come in order of name,
            // not as written in the file.
            for (auto& [type, settings] : v->items()) {
                if (!settings.is_object()) r.fail("components." + type, "settings must be an object");
                // The settings are copied, as the description outlives the JSON read here.
                d.components.push_back({type, settings});
            }
        }
        if (auto* v = r.get("tap")) d.tap = parse_tap(*v, file, d.name);
        // Goes back through parse_list, so children can be included from shared pieces too.
        if (auto* v = r.get("children")) d.children = parse_list(*v, file, d.name, "children");
        r.finish();
        return d;
    }

    image_desc parse_image(const json& j, const std::string& file, const std::string& obj) {
        field_reader r(j, file, obj, "image.");
        image_desc img;
        img.picture = r.text("picture");
        img.tint = r.tint("color", color{});
        img.catches_taps = r.flag("taps", false);
        r.finish();
        return img;
    }

    text_part parse_text(const json& j, const std::string& file, const std::string& obj) {
        field_reader r(j, file, obj, "text.");
        text_part t;
        t.text = r.text("text");
        // The defaults of text_part itself serve as fallbacks for colour and size.
        t.tint = r.tint("color", t.tint);
        t.size = r.number("size", t.size);
        auto align = r.text("align", "left");
        if (align == "left") t.align = text_align::left;
        else if (align == "center") t.align = text_align::center;
        else if (align == "right") t.align = text_align::right;
        else r.fail("align", "must be left, center or right");
        r.finish();
        return t;
    }

    // Reads the states by name, each with its keyframes. The readers nest, so an error names its
    // place, such as "animator.states.idle.duration" for a state called idle.
    animator_part parse_animator(const json& j, const std::string& file, const std::string& obj) {
        field_reader r(j, file, obj, "animator.");
        animator_part a;
        auto* states = r.get("states");
        r.finish();
        if (!states || !states->is_object()) r.fail("states", "must map state names to animations");
        for (auto& [name, sj] : states->items()) {
            field_reader sr(sj, file, obj, "animator.states." + name + ".");
            animation_state st;
            st.duration = sr.number("duration", 0);
            st.loop = sr.flag("loop", false);
            auto* keys = sr.get("keys");
            sr.finish();
            // An empty list is refused as well, because the duration below is taken from the last
            // keyframe.
            if (!keys || !keys->is_array() || keys->empty()) sr.fail("keys", "must be a list of keyframes");
            for (auto& kj : *keys) {
                field_reader kr(kj, file, obj, "animator.states." + name + ".keys.");
                keyframe k;
                k.time = kr.number("t", 0);
                // Position, scale and alpha are each optional; one that is not given is left unset
                // in the keyframe, not filled with a neutral value.
                if (auto p = kr.numbers("position", 2, 2); !p.empty()) k.position = vec2{p[0], p[1]};
                if (auto s = kr.numbers("scale", 2, 2); !s.empty()) k.scale = vec2{s[0], s[1]};
                // The get only tests for presence, so the fallback of 1 is not used.
                if (kr.get("alpha")) k.alpha = kr.number("alpha", 1);
                kr.finish();
                // Equal times are allowed: after 0.5 another 0.5 passes, while 0.4 is refused.
                if (!st.keys.empty() && k.time < st.keys.back().time) kr.fail("t", "keyframes must be in time order");
                st.keys.push_back(k);
            }
            // The state lasts at least until its last keyframe: with a last key at 1.5, a missing
            // duration becomes 1.5 and a duration of 2 stays.
            if (st.duration < st.keys.back().time) st.duration = st.keys.back().time;
            a.states[name] = std::move(st);
        }
        return a;
    }

    audio_source_part parse_audio(const json& j, const std::string& file, const std::string& obj) {
        field_reader r(j, file, obj, "audio.");
        audio_source_part a;
        a.clip = r.text("clip");
        // A missing clip reads as empty, which is no valid name, so the clip is required.
        if (!resources::valid_name(a.clip)) r.fail("clip", "must name a sound");
        a.volume = r.number("volume", 1);
        a.loop = r.flag("loop", false);
        r.finish();
        return a;
    }

    // Reads the calls in their written order. Whether an operation exists and accepts its argument
    // is decided when the object is built, since the registry is not at hand here.
    std::vector<call> parse_tap(const json& j, const std::string& file, const std::string& obj) {
        if (!j.is_array()) throw stage_error(file, obj, "tap", "must be a list of calls");
        std::vector<call> calls;
        for (auto& cj : j) {
            field_reader r(cj, file, obj, "tap.");
            call c;
            c.op = r.text("op");
            if (c.op.empty()) r.fail("op", "every call names its operation");
            // Stays empty when absent; check_call then asks for the component on the object itself
            // or for a default host.
            c.target = r.text("on");
            if (auto* a = r.get("arg")) {
                // Arguments are carried as text: "a" stays as it is and 5 becomes "5". Integers
                // are tested before is_number, which holds for them too.
                if (a->is_string()) c.arg = a->get<std::string>();
                else if (a->is_number_integer()) c.arg = std::to_string(a->get<long long>());
                else if (a->is_number()) {
                    std::ostringstream s;
                    // The stream's default of 6 significant digits applies: 0.5 becomes "0.5" and
                    // 0.1234567 becomes "0.123457".
                    s << a->get<double>();
                    c.arg = s.str();
                } else r.fail("arg", "must be a string or a number");
            }
            r.finish();
            calls.push_back(std::move(c));
        }
        return calls;
    }
};

}  // namespace

// Reads one stage, named after the file without its extension. shared_dir is where its includes
// are looked up.
stage_desc parse_stage_file(const std::filesystem::path& file, const std::filesystem::path& shared_dir) {
    std::string display = file.filename().string();
    auto j = read_json(file, display);
    field_reader r(j, display, "");
    auto* objects = r.get("objects");
    r.text("about");
    r.finish();
    if (!objects) throw stage_error(display, "", "objects", "missing");
    // A fresh parser for each stage starts with no piece open.
    parser p{shared_dir, {}};
    stage_desc s;
    s.name = file.stem().string();
    s.objects = p.parse_list(*objects, display, "", "objects");
    // Done on the finished tree, because a shared piece may stand at the top in one place and
    // under a parent in another. Only the "kept" field is seen here; an object kept by one of its
    // components is caught by build.
    for_each_desc(s.objects, [&](const object_desc& d) {
        for (auto& c : d.children)
            if (c.kept) throw stage_error(c.file, c.name, "kept", "only top-level objects can be kept");
    });
    return s;
}

}  // namespace engine
