// Makes the Ogg Vorbis bytes of one sound clip: a clip with a score is played on the sound font (or
// taken from the cache when nothing it depends on has changed); any other is synthesised from
// its hint. Either way it leaves levelled to the one loudness of its kind.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/image.hpp"

#include "hints.hpp"
#include "render_cache.hpp"
#include "score.hpp"
#include "score_render.hpp"

namespace game::assetgen {

class clip_maker {
public:
    // A name with both a score and a hint is an error: one clip, one recipe.
    clip_maker(score_clips scores, sound_hints hints, std::filesystem::path sound_font, std::filesystem::path cache_dir,
               bool mokkin_zero_based);

    engine::bytes make(std::string_view name);

    int rendered() const { return rendered_; }  // clips played on the sound font this run

private:
    score_clips scores_;
    sound_hints hints_;
    std::filesystem::path sound_font_;
    render_cache cache_;
    bool mokkin_zero_based_;
    std::unique_ptr<score_renderer> renderer_;  // loaded on the first clip the cache lacks
    int rendered_ = 0;
};

}  // namespace game::assetgen
