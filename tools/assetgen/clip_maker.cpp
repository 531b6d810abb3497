/*
 * Chooses between two ways of making a clip's bytes, depending on whether its name has a score.
 * Without one, a plan is made from the hint, or from the name alone, and synthesised anew on each
 * call. With one, the cache is asked first and the sound font renderer is created only on a miss.
 * Both ways end in levelling and Ogg Vorbis encoding.
 */
#include "clip_maker.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

#include "level.hpp"
#include "ogg_vorbis.hpp"
#include "synth.hpp"

namespace game::assetgen {

namespace {

// Raised whenever the rendering or the levelling changes, so that cached clips are made again.
constexpr std::string_view renderer_version = "fluidsynth-3 vorbis-q0.5 headroom-0.5";

// A size that cannot be read becomes the word "missing" instead of an exception, so a key can be
// formed before it is known whether the font is needed.
std::string sound_font_identity(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return file.string() + " " + (ec ? std::string("missing") : std::to_string(size));
}

}  // namespace

clip_maker::clip_maker(score_clips scores, sound_hints hints, std::filesystem::path sound_font,
                       std::filesystem::path cache_dir, bool mokkin_zero_based)
    : scores_(std::move(scores)),
      hints_(std::move(hints)),
      sound_font_(std::move(sound_font)),
      cache_(std::move(cache_dir)),
      mokkin_zero_based_(mokkin_zero_based) {
    for (auto& [name, hint] : hints_)
        if (scores_.contains(name))
            throw std::runtime_error("\"" + name + "\" has both a score (" + scores_.at(name).file +
                                     ") and a sound hint");
}

engine::bytes clip_maker::make(std::string_view name) {
    auto score = scores_.find(name);
    if (score == scores_.end()) {
        auto hint = hints_.find(name);
        sound_plan plan = plan_for(name, hint == hints_.end() ? nullptr : &hint->second, mokkin_zero_based_);
        bool music = plan.kind == sound_kind::music || plan.kind == sound_kind::loop;
        return ogg_vorbis_bytes(levelled(to_unit(synthesise(plan)), music ? music_loudness_db : effect_loudness_db));
    }
    auto& clip = score->second;
    // Both loudness targets are in the key whatever kind the clip is, so changing either one
    // renders all scored clips again.
    auto key = render_cache::key({renderer_version, sound_font_identity(sound_font_), clip.name, clip.source,
                                  std::to_string(music_loudness_db), std::to_string(effect_loudness_db)});
    if (auto cached = cache_.find(key)) return *cached;
    if (!renderer_) {
        if (sound_font_.empty())
            throw std::runtime_error("\"" + clip.name + "\" has a score, and no sound font was given");
        // Kept for later clips, so the font is loaded once per clip_maker.
        renderer_ = std::make_unique<score_renderer>(sound_font_);
    }
    auto samples = renderer_->render(clip);
    // Counted after the render has succeeded; cache hits and synthesised clips leave the count
    // alone.
    ++rendered_;
    engine::bytes clip_bytes = ogg_vorbis_bytes(levelled(samples, clip.music ? music_loudness_db : effect_loudness_db));
    cache_.store(key, clip_bytes);
    return clip_bytes;
}

}  // namespace game::assetgen
