// What a placeholder picture looks like: its hint where the data gives one, otherwise a look
// derived from the picture's name (its kind letters and a colour hashed from the whole name).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hints.hpp"

namespace game::assetgen {

struct look {
    rgb color;
    shape form = shape::rect;
    bool soft_background = false;  // a scene: the whole picture is a gentle gradient, no outline
    std::optional<rgb> accent;     // a band across the top: neutral panels show their variant by it
    hint_text label;               // "" draws no label
    float label_alpha = 1;         // scenes write their name faintly, so it never reads as a clue
    hint_text text;                // clue text, drawn as large as it fits
    rgb text_color;
    bool halo = false;  // text over nothing (shape none or frame) gets a contrasting rim
    float alpha = 1;    // the whole picture's opacity
};

// FNV-1a over the whole name: variants that differ in one trailing character get unrelated colours.
std::uint64_t name_hash(std::string_view name);

// The look of a picture: every field the hint sets wins, the rest comes from the name.
// Names read "g0101sc_bed": a letter, four digits, kind letters (sc scene, it item, ch, et),
// then words; a name of another form gets a plain panel labelled with the whole name.
look look_for(std::string_view name, const picture_hint* hint);

}  // namespace game::assetgen
