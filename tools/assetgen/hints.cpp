/*
 * Turns JSON hint text into maps from an entry's name to a struct of optional settings, and gives
 * up at the first thing it does not accept by throwing hint_error. The folder readers pick and
 * load files, the parse functions walk the entries of each top-level object, and entry_reader
 * checks single values and names the entry and field at fault. A key outside the accepted set is
 * an error, so a misspelt field cannot pass unnoticed. Colours and note names have parsers that
 * return nullopt, which the code here turns into a hint_error.
 */
#include "hints.hpp"
#include "file_text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::assetgen {

namespace {

// ordered_json keeps the keys in written order, so "the first language" of a label is the
// one the author wrote first, not the alphabetically first.
using json = nlohmann::ordered_json;

// Names match exactly, case included. The error text for "shape" spells this list out again, so a
// new name belongs in both places.
const std::map<std::string_view, shape> shape_names = {
    {"rect", shape::rect},         {"round", shape::round},           {"ellipse", shape::ellipse},
    {"frame", shape::frame},       {"arrow_left", shape::arrow_left}, {"arrow_right", shape::arrow_right},
    {"arrow_up", shape::arrow_up}, {"arrow_down", shape::arrow_down}, {"none", shape::none},
};

// As with the shapes, the error text for "kind" repeats these names.
const std::map<std::string_view, sound_kind> kind_names = {
    {"blip", sound_kind::blip},   {"chime", sound_kind::chime}, {"note", sound_kind::note},
    {"noise", sound_kind::noise}, {"music", sound_kind::music}, {"loop", sound_kind::loop},
};

bool known_lang(std::string_view lang) { return lang == "ja" || lang == "en" || lang == "zh"; }

json parse_document(std::string_view text, const std::string& file) {
    // The hint_error for a non-object passes straight through the catch below, which takes
    // json::parse_error alone and rewords it with the file's name. Empty text is a parse error
    // too.
    try {
        json doc = json::parse(text.begin(), text.end());
        if (!doc.is_object()) throw hint_error(file, "", "", "a hint file is one JSON object");
        return doc;
    } catch (const json::parse_error& e) {
        throw hint_error(file, "", "", std::string("not JSON: ") + e.what());
    }
}

// Holds references, not copies, so a reader must not outlive the file name and entry key it was
// made from; both parse functions make a new one for each entry.
struct entry_reader {
    const std::string& file;
    const std::string& entry;

    // Never returns, so code after a failed check can rely on the value: color dereferences its
    // optional with no further test.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw hint_error(file, entry, field, problem);
    }

    rgb color(const json& v, const std::string& field) const {
        // The type is tested first because get<std::string>() on another type throws the JSON
        // library's own error, which would not name the file, entry or field.
        if (!v.is_string()) fail(field, "expected \"#rrggbb\"");
        auto c = parse_color(v.get<std::string>());
        if (!c) fail(field, "expected \"#rrggbb\", got \"" + v.get<std::string>() + "\"");
        return *c;
    }

    // A plain string, or {"ja": .., "en": .., "zh": ..} shown in `lang` or else the first.
    hint_text text(const json& v, const std::string& field, const std::string& lang) const {
        // A plain string has no language of its own, so the entry's "lang" does not affect it.
        if (v.is_string()) return {v.get<std::string>(), ""};
        if (!v.is_object() || v.empty()) fail(field, "expected a string or {\"ja\":..,\"en\":..,\"zh\":..}");
        // All the translations are checked, not just the one to be shown, so a mistake in the
        // others is reported as well.
        for (auto& [key, value] : v.items()) {
            if (!known_lang(key)) fail(field, "unknown language \"" + key + "\" (ja, en, zh)");
            if (!value.is_string()) fail(field, "the \"" + key + "\" text must be a string");
        }
        // With no "lang" in the entry, {"en": "Key", "ja": ".."} gives "Key" marked "en". The
        // emptiness test above is what makes begin() valid here.
        if (lang.empty()) return {v.begin().value().get<std::string>(), v.begin().key()};
        // Must come before the lookup: operator[] on a const JSON object requires the key to
        // exist.
        if (!v.contains(lang)) fail(field, "no text in the chosen language \"" + lang + "\"");
        return {v[lang].get<std::string>(), lang};
    }
};

std::string read_text(const std::filesystem::path& file) {
    auto text = file_text(file);
    // An unreadable file is an error here, while an empty one passes and is then refused as JSON.
    if (!text) throw hint_error(file.string(), "", "", "cannot be read");
    return *text;
}

}  // namespace

std::optional<rgb> parse_color(std::string_view text) {
    // The exact length keeps the indexes 1 to 6 used below in range.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channel[3];
    for (std::size_t i = 0; i < 3; ++i) {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            // Channel i has its digits at 1 + 2i and 2 + 2i: "#ff8000" splits into ff, 80 and 00,
            // which become 255, 128 and 0, then 1, about 0.502 and 0.
            char c = text[1 + 2 * i + k];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channel[i] = value;
    }
    auto unit = [](int v) { return static_cast<float>(v) / 255.0f; };
    return rgb{unit(channel[0]), unit(channel[1]), unit(channel[2])};
}

std::optional<double> parse_note(std::string_view text) {
    static const int semitone_of_letter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (text.size() < 2) return std::nullopt;
    char letter = text[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = semitone_of_letter[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so "bb3" reads as the note B, flattened, in
    // octave 3.
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must remain. The length is tested first so that text[i] is not read
    // past the end: "C#" leaves i at 2 and stops there.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return std::nullopt;
    int octave = text[i] - '0';
    // "C5" gives 12 * 6 + 0 = 72, three semitones above A4, so about 523.25 Hz. An accidental may
    // cross the octave: "Cb4" gives 59, the same as "B3".
    int midi = 12 * (octave + 1) + semitone;  // C4 = 60, A4 = 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

picture_hints parse_picture_hints(std::string_view json_text, const std::string& file) {
    picture_hints hints;
    json doc = parse_document(json_text, file);
    for (auto& [name, body] : doc.items()) {
        entry_reader r{file, name};
        if (!body.is_object()) r.fail("", "a picture hint is a JSON object");
        std::string lang;
        // Read ahead of the other fields because label and text need it, wherever "lang" stands in
        // the entry.
        if (body.contains("lang")) {
            if (!body["lang"].is_string() || !known_lang(body["lang"].get<std::string>()))
                r.fail("lang", "expected \"ja\", \"en\" or \"zh\"");
            lang = body["lang"].get<std::string>();
        }
        picture_hint h;
        for (auto& [key, v] : body.items()) {
            if (key == "lang") {
                continue;
            } else if (key == "color") {
                h.color = r.color(v, key);
            } else if (key == "text_color") {
                h.text_color = r.color(v, key);
            } else if (key == "shape") {
                // A value that is not a string is sent to end() as well, so it gets the same
                // message as an unknown name.
                auto it = v.is_string() ? shape_names.find(v.get<std::string>()) : shape_names.end();
                if (it == shape_names.end())
                    r.fail(key,
                           "expected one of rect, round, ellipse, frame, arrow_left, arrow_right, "
                           "arrow_up, arrow_down, none");
                h.form = it->second;
            } else if (key == "label") {
                h.label = r.text(v, key, lang);
            } else if (key == "text") {
                h.text = r.text(v, key, lang);
            } else if (key == "alpha") {
                if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
                    r.fail(key, "expected a number from 0 to 1");
                h.alpha = v.get<float>();
            } else {
                r.fail(key, "unknown field");
            }
        }
        hints.emplace(name, std::move(h));
    }
    return hints;
}

sound_hints parse_sound_hints(std::string_view json_text, const std::string& file) {
    sound_hints hints;
    json doc = parse_document(json_text, file);
    for (auto& [name, body] : doc.items()) {
        // The same walk as for pictures, but sounds carry no text, so "lang" is an unknown field
        // here.
        entry_reader r{file, name};
        if (!body.is_object()) r.fail("", "a sound hint is a JSON object");
        sound_hint h;
        for (auto& [key, v] : body.items()) {
            if (key == "kind") {
                auto it = v.is_string() ? kind_names.find(v.get<std::string>()) : kind_names.end();
                if (it == kind_names.end()) r.fail(key, "expected one of blip, chime, note, noise, music, loop");
                h.kind = it->second;
            } else if (key == "pitch") {
                if (v.is_number()) {
                    h.pitch = v.get<double>();
                } else if (v.is_string()) {
                    // A note name must also pass the range test below: "C0", about 16.35 Hz, is
                    // refused although it parses. Each branch either sets the pitch or throws, so
                    // that test can dereference it.
                    h.pitch = parse_note(v.get<std::string>());
                    if (!h.pitch)
                        r.fail(key, "expected Hz or a note name like \"C5\", got \"" + v.get<std::string>() + "\"");
                } else {
                    r.fail(key, "expected Hz or a note name like \"C5\"");
                }
                // Below 20 Hz nothing is heard; above 8 kHz the 22050 Hz clip cannot hold the partials.
                if (*h.pitch < 20 || *h.pitch > 8000) r.fail(key, "expected 20 to 8000 Hz");
            } else if (key == "seconds") {
                if (!v.is_number() || v.get<double>() < 0.05 || v.get<double>() > 300)
                    r.fail(key, "expected a number of seconds from 0.05 to 300");
                h.seconds = v.get<double>();
            } else {
                r.fail(key, "unknown field");
            }
        }
        hints.emplace(name, h);
    }
    return hints;
}

picture_hints read_picture_hints(const std::filesystem::path& art_dir) {
    picture_hints all;
    if (!std::filesystem::is_directory(art_dir)) return all;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(art_dir))
        if (entry.path().extension() == ".json" && entry.path().filename() != "sounds.json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the file blamed for a duplicate the same on
    // each run, namely the later one by path.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        for (auto& [name, hint] : parse_picture_hints(read_text(file), file.string())) {
            if (!all.emplace(name, hint).second)
                throw hint_error(file.string(), name, "", "this picture has a hint in another file too");
        }
    }
    return all;
}

sound_hints read_sound_hints(const std::filesystem::path& art_dir) {
    auto file = art_dir / "sounds.json";
    if (!std::filesystem::exists(file)) return {};
    return parse_sound_hints(read_text(file), file.string());
}

}  // namespace game::assetgen
