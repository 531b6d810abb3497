// What the stages name: every picture (with the largest size an object shows it at) and every
// sound clip, gathered from parsed stage descriptions, each name checked to be one path segment.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/stage_file.hpp"

namespace game::assetgen {

// The card picture is shown by the code, not by any stage object; it still needs a placeholder.
inline constexpr std::string_view card_picture = "g0000et_card";
inline constexpr int card_width = 180, card_height = 252;  // a 5:7 card, when no object gives a size
inline constexpr int min_picture_side = 8;
inline constexpr int max_picture_side = 4096;  // a typo in a size must not make a gigabyte PNG

class catalogue_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct picture_size {
    int width = 0, height = 0;
};

// How the stages play a clip: the loudest volume any of them gives it, and whether one loops it.
struct sound_use {
    float loudest_volume = 0;
    bool looped = false;
};

struct catalogue {
    std::map<std::string, picture_size, std::less<>> pictures;
    std::set<std::string, std::less<>> sounds;
    std::map<std::string, sound_use, std::less<>> sound_uses;
};

// Adds the pictures and clips one stage names. "", "UISprite" and "None" are no picture.
// A name that is not a single path segment is a catalogue_error naming file and object.
void collect(catalogue& into, const engine::stage_desc& stage);

// Adds the pictures the code names itself, at their default size unless a stage gave one.
void add_code_pictures(catalogue& into);

// Everything the stage files in data_dir/stages name (their shared pieces included), with the
// pictures the code names.
catalogue read_catalogue(const std::filesystem::path& data_dir);

}  // namespace game::assetgen
