// hopebox_assetgen: run by the build to make every picture and sound the stages name that
// assets/ does not hold by hand: pictures drawn as placeholders, sounds played from their scores
// on the sound font (or synthesised when they have none).
//   hopebox_assetgen --data <repo>/data --assets <repo>/assets --out <build>/generated
//                    [--sound-font FILE.sf2] [--cache <build>/sound_cache]
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/stage_file.hpp"

#include "called_for.hpp"
#include "catalogue.hpp"
#include "clip_maker.hpp"
#include "hints.hpp"
#include "look.hpp"
#include "output_sync.hpp"
#include "painter.hpp"
#include "score.hpp"
#include "synth.hpp"

namespace fs = std::filesystem;
using namespace game::assetgen;

namespace {

struct options {
    fs::path data, assets, out, sound_font, cache;
};

options parse_options(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a folder");
        if (arg == "--data") o.data = argv[++i];
        else if (arg == "--assets") o.assets = argv[++i];
        else if (arg == "--out") o.out = argv[++i];
        else if (arg == "--sound-font") o.sound_font = argv[++i];
        else if (arg == "--cache") o.cache = argv[++i];
        else throw std::invalid_argument("unknown option " + arg);
    }
    if (o.data.empty() || o.assets.empty() || o.out.empty())
        throw std::invalid_argument(
            "usage: hopebox_assetgen --data DIR --assets DIR --out DIR [--sound-font FILE] [--cache DIR]");
    return o;
}

template <class Hints>
void warn_unused(const Hints& hints, const auto& named, const char* what) {
    for (auto& [name, hint] : hints)
        if (!named.contains(name))
            std::cerr << "hopebox_assetgen: warning: a " << what << " hint for \"" << name
                      << "\", which no stage names\n";
}

int run(const options& o) {
    catalogue names = read_catalogue(o.data);
    picture_hints picture_looks = read_picture_hints(o.data / "art");
    sound_hints sound_looks = read_sound_hints(o.data / "art");
    score_clips scores = read_scores(o.data / "scores");
    warn_unused(picture_looks, names.pictures, "picture");
    warn_unused(sound_looks, names.sounds, "sound");
    warn_unused(scores, names.sounds, "score");
    for (auto& s : unplayed(read_called_for(o.data / "scores" / "called_for.json"), names))
        std::cerr << "hopebox_assetgen: warning: called for, and played by no stage: " << s.what
                  << (s.clip ? " (\"" + *s.clip + "\")" : std::string()) << "\n";

    int written = 0, kept_by_hand = 0;
    std::set<std::string, std::less<>> generated_pictures, generated_sounds;
    {
        painter paint;
        for (auto& [name, size] : names.pictures) {
            if (fs::exists(o.assets / "pict_binary" / (name + ".png"))) {
                ++kept_by_hand;
                continue;
            }
            auto hint = picture_looks.find(name);
            look l = look_for(name, hint == picture_looks.end() ? nullptr : &hint->second);
            raster r = paint.draw(l, size.width, size.height);
            written += write_if_changed(o.out / "pict_binary" / (name + ".png"), encode_png(r));
            generated_pictures.insert(name);
        }
    }

    // Xylophone clips numbered from 0 count from 0; numbered from 1, from 1.
    bool mokkin_zero_based = std::any_of(names.sounds.begin(), names.sounds.end(), [](const std::string& n) {
        return mokkin_note(n, true) == 0 && mokkin_note(n, false) == -1;
    });
    clip_maker clips(std::move(scores), std::move(sound_looks), o.sound_font, o.cache, mokkin_zero_based);
    for (auto& name : names.sounds) {
        if (fs::exists(o.assets / "sound" / (name + ".ogg"))) {
            ++kept_by_hand;
            continue;
        }
        written += write_if_changed(o.out / "sound" / (name + ".ogg"), clips.make(name));
        generated_sounds.insert(name);
    }

    auto removed = remove_stale(o.out / "pict_binary", ".png", generated_pictures);
    auto removed_sounds = remove_stale(o.out / "sound", ".ogg", generated_sounds);
    // A build tree from before the clips were Ogg Vorbis still holds WAVs that nothing loads.
    auto old_wavs = remove_stale(o.out / "sound", ".wav", {});
    removed_sounds.insert(removed_sounds.end(), old_wavs.begin(), old_wavs.end());
    removed.insert(removed.end(), removed_sounds.begin(), removed_sounds.end());
    for (auto& path : removed) std::cout << "hopebox_assetgen: removed " << path.string() << " (no stage names it, or assets/ holds it)\n";
    std::cout << "hopebox_assetgen: " << names.pictures.size() << " pictures, " << names.sounds.size() << " sounds; "
              << kept_by_hand << " hand-made, " << written << " written (" << clips.rendered()
              << " sounds played on the sound font), " << removed.size() << " removed\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    options o;
    try {
        o = parse_options(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "hopebox_assetgen: " << e.what() << "\n";
        return 2;
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "hopebox_assetgen: " << e.what() << "\n";
        return 1;
    }
}
