/*
 * Derives a complete look from a picture's name, then lays the hint's fields over it. The name is
 * split into kind letters and words: the kind picks saturation, lightness and form, the hash of
 * the whole name picks the hue, and the words make the label. The halo and text colour come last,
 * because they depend on the final form and colour.
 */
#include "look.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace game::assetgen {

namespace {

// Hue is in degrees. The offsets 0, 8 and 4 place red, green and blue a third of the wheel apart:
// hue 0 with saturation 1 and lightness 0.5 gives 1, 0, 0.
rgb from_hsl(float hue, float saturation, float lightness) {
    auto channel = [&](float n) {
        float k = std::fmod(n + hue / 30.0f, 12.0f);
        float a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f}));
    };
    return {channel(0), channel(8), channel(4)};
}

float luminance(const rgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == '_' || c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string join(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

struct name_parts {
    std::string kind;  // "sc", "it", ... or "" when the name has no kind letters
    std::string rest;  // what follows the kind letters and their underscore
};

name_parts split_name(std::string_view name) {
    // At least six characters, so that name[5], where the kind letters start, exists.
    if (name.size() < 6 || !std::isalpha(static_cast<unsigned char>(name[0]))) return {"", std::string(name)};
    for (std::size_t i = 1; i <= 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return {"", std::string(name)};
    std::size_t end = 5;
    while (end < name.size() && std::islower(static_cast<unsigned char>(name[end]))) ++end;
    // The kind is the whole run of lowercase letters: "g0101sc_bed" gives "sc" and "bed", but
    // "g0101scbed" gives the kind "scbed", which look_for treats as a plain panel.
    if (end == 5) return {"", std::string(name)};
    name_parts parts{std::string(name.substr(5, end - 5)), ""};
    if (end < name.size() && name[end] == '_') ++end;
    parts.rest = std::string(name.substr(end));
    return parts;
}

bool is_short_or_number(const std::string& word) {
    if (word.size() <= 2) return true;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::uint64_t name_hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

look look_for(std::string_view name, const picture_hint* hint) {
    std::uint64_t h = name_hash(name);
    // Mixing the high bits in spreads names that differ in their last byte across the wheel.
    float hue = static_cast<float>((h ^ (h >> 29)) % 360);
    name_parts parts = split_name(name);
    std::vector<std::string> words = split_words(parts.rest);

    look l;
    std::string label = join(words, 0);
    if (parts.kind == "sc") {
        l.color = from_hsl(hue, 0.45f, 0.80f);
        l.soft_background = true;
        l.label_alpha = 0.35f;
        // The last word names the view ("bed"); a bare variant number or letter keeps the word
        // before it, so "desk_2" still says which scene it is.
        if (!words.empty()) {
            // A lone "2" stays as the label, having no word before it.
            std::size_t from = words.size() - 1;
            if (from > 0 && is_short_or_number(words[from])) --from;
            label = join(words, from);
        }
    } else if (parts.kind == "it") {
        l.color = from_hsl(hue, 0.60f, 0.62f);
        l.form = shape::round;
    } else if (parts.kind == "ch") {
        l.color = from_hsl(hue, 0.50f, 0.56f);
    } else if (parts.kind == "et") {
        l.color = from_hsl(hue, 0.12f, 0.80f);
        l.accent = from_hsl(hue, 0.65f, 0.55f);
    } else {
        l.color = from_hsl(hue, 0.50f, 0.66f);
    }
    // A name with nothing after its kind, such as "g0101sc", is labelled with the whole name.
    l.label = {label.empty() ? std::string(name) : label, ""};

    if (hint) {
        if (hint->color) {
            l.color = *hint->color;
            l.accent.reset();  // a chosen colour is the whole look
        }
        if (hint->form) {
            l.form = *hint->form;
            // A hint of "rect" keeps a scene's gradient; another form needs the plain background
            // to stand out as a shape.
            if (l.form != shape::rect) l.soft_background = false;
        }
        // An empty label in the hint is still a value and replaces the derived one.
        if (hint->label) l.label = *hint->label;
        if (hint->text) l.text = *hint->text;
        if (hint->alpha) l.alpha = *hint->alpha;
    }
    l.halo = l.form == shape::none || l.form == shape::frame;
    bool light = luminance(l.color) > 0.5f;
    // Dark text goes on light colours and wherever there is no fill behind it; the hint's own text
    // colour overrides both.
    l.text_color = light || l.halo ? rgb{0.12f, 0.12f, 0.12f} : rgb{1, 1, 1};
    if (hint && hint->text_color) l.text_color = *hint->text_color;
    return l;
}

}  // namespace game::assetgen
