/*
 * Folds the stage files into one catalogue of picture sizes and sound uses. read_catalogue lists
 * and parses the files, and collect adds each parsed stage to the same object. add_code_pictures
 * runs last, so a size that came from a stage is already there and is kept.
 */
#include "catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/resources.hpp"

namespace game::assetgen {

namespace {

bool is_no_picture(std::string_view name) { return name.empty() || name == "UISprite" || name == "None"; }

void check_name(std::string_view name, const engine::object_desc& d, std::string_view field) {
    if (!engine::resources::valid_name(name))
        throw catalogue_error(d.file + ": object \"" + d.name + "\": field \"" + std::string(field) + "\": \"" +
                              std::string(name) + "\" is not a resource name (one path segment)");
}

int side(float units) {
    // 1 world unit is 1 pixel; a size that is not finite is no size at all.
    if (!std::isfinite(units)) return min_picture_side;
    // Rounds before clamping: 99.5 becomes 100, 3.2 becomes 3 and then 8, and 5000 becomes 4096.
    return std::clamp(static_cast<int>(std::lround(units)), min_picture_side, max_picture_side);
}

// Several objects may show one picture: the largest (by area) wins, so no one sees it blown up.
void add_picture(catalogue& into, std::string_view name, picture_size size) {
    auto it = into.pictures.find(name);
    if (it == into.pictures.end()) {
        into.pictures.emplace(std::string(name), size);
    } else if (static_cast<long>(size.width) * size.height > static_cast<long>(it->second.width) * it->second.height) {
        it->second = size;
    }
}

}  // namespace

void collect(catalogue& into, const engine::stage_desc& stage) {
    engine::for_each_desc(stage.objects, [&](const engine::object_desc& d) {
        picture_size size{side(d.size.x), side(d.size.y)};
        // The pictures of one object are entered at that object's own size, both this one and
        // those in its list below.
        if (d.image && !is_no_picture(d.image->picture)) {
            check_name(d.image->picture, d, "image.picture");
            add_picture(into, d.image->picture, size);
        }
        for (auto& name : d.pictures) {
            if (is_no_picture(name)) continue;
            check_name(name, d, "pictures");
            add_picture(into, name, size);
        }
        if (d.audio && !d.audio->clip.empty()) {
            check_name(d.audio->clip, d, "audio.clip");
            into.sounds.insert(d.audio->clip);
            auto& use = into.sound_uses[d.audio->clip];
            // Uses of a clip only ever raise the volume and set the loop flag, so one looping
            // object marks the clip as looped for good.
            use.loudest_volume = std::max(use.loudest_volume, d.audio->volume);
            use.looped = use.looped || d.audio->loop;
        }
    });
}

catalogue read_catalogue(const std::filesystem::path& data_dir) {
    auto stages = data_dir / "stages";
    std::vector<std::filesystem::path> files;
    // The iteration does not descend, so files inside stages/shared are not taken for stages.
    // Without a stages folder the catalogue holds just the pictures the code names.
    if (std::filesystem::is_directory(stages))
        for (auto& entry : std::filesystem::directory_iterator(stages))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and order matters on a tie: of 100x200 and 200x100, equal in
    // area, the first one met stays.
    std::sort(files.begin(), files.end());
    catalogue names;
    for (auto& file : files) collect(names, engine::parse_stage_file(file, stages / "shared"));
    add_code_pictures(names);
    return names;
}

void add_code_pictures(catalogue& into) {
    if (!into.pictures.contains(card_picture))
        into.pictures.emplace(std::string(card_picture), picture_size{card_width, card_height});
}

}  // namespace game::assetgen
