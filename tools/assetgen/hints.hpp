// Art hints: how a placeholder picture should look (data/art/*.json) and how a synthesised
// sound should sound (data/art/sounds.json). Every field is optional; a missing one is derived.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game::assetgen {

// A hint file that cannot be used: names the file, the entry and the field.
class hint_error : public std::runtime_error {
public:
    hint_error(const std::string& file, const std::string& entry, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": \"" + entry + "\": field \"" + field + "\": " + problem) {}
};

struct rgb {
    float r = 0, g = 0, b = 0;  // 0..1
    friend bool operator==(const rgb&, const rgb&) = default;
};

enum class shape { rect, round, ellipse, frame, arrow_left, arrow_right, arrow_up, arrow_down, none };

// A text in the language the hint chose; lang is "ja", "en" or "zh", or "" for a plain string.
struct hint_text {
    std::string text;
    std::string lang;
};

struct picture_hint {
    std::optional<rgb> color;
    std::optional<shape> form;
    std::optional<hint_text> label;
    std::optional<hint_text> text;
    std::optional<rgb> text_color;
    std::optional<float> alpha;
};

enum class sound_kind { blip, chime, note, noise, music, loop };

struct sound_hint {
    std::optional<sound_kind> kind;
    std::optional<double> pitch;  // Hz
    std::optional<double> seconds;
};

using picture_hints = std::map<std::string, picture_hint, std::less<>>;
using sound_hints = std::map<std::string, sound_hint, std::less<>>;

// One hint file's text; file is only used in error messages.
picture_hints parse_picture_hints(std::string_view json_text, const std::string& file);
sound_hints parse_sound_hints(std::string_view json_text, const std::string& file);

// Every *.json of the folder except sounds.json holds picture hints; a picture named in two
// files is an error. A missing folder or file means no hints.
picture_hints read_picture_hints(const std::filesystem::path& art_dir);
sound_hints read_sound_hints(const std::filesystem::path& art_dir);

// "#rrggbb"; nullopt for anything else.
std::optional<rgb> parse_color(std::string_view text);
// A note name with octave, "C5", "F#4", "Bb3" (A4 = 440 Hz); nullopt for anything else.
std::optional<double> parse_note(std::string_view text);

}  // namespace game::assetgen
