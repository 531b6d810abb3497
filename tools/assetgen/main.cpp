// hopebox_assetgen: run by the build to render every drawn picture, to play every sound from its
// score on the sound font (or synthesise it when it has none), and to make a placeholder for
// every other picture the stages name that assets/ does not hold by hand.
//   hopebox_assetgen --data <repo>/data --assets <repo>/assets --out <build>/generated
//                    [--sound-font FILE.sf2] [--cache <build>/sound_cache]
//   hopebox_assetgen --data <repo>/data --list-sizes           every picture and the size to draw it at
//   hopebox_assetgen --data <repo>/data --assets <repo>/assets --drawn-report
//                    what is drawn per stage; fails when a stage declared drawn is not
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/stage_file.hpp"

#include "called_for.hpp"
#include "catalogue.hpp"
#include "clip_maker.hpp"
#include "drawings.hpp"
#include "drawn_report.hpp"
#include "file_text.hpp"
#include "hints.hpp"
#include "look.hpp"
#include "output_sync.hpp"
#include "painter.hpp"
#include "score.hpp"
#include "synth.hpp"

namespace fs = std::filesystem;
using namespace game::assetgen;

namespace {

enum class task { make, list_sizes, drawn_report };

// parse_options makes sure the folders that the chosen task needs are set. The sound font and
// cache are optional and stay empty when not given.
struct options {
    fs::path data, assets, out, sound_font, cache;
    task what = task::make;
};

options parse_options(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The two task flags take no value, so they are handled before the check that another
        // argument follows and may stand last. If both are given, the later one wins.
        if (arg == "--list-sizes") {
            o.what = task::list_sizes;
            continue;
        }
        if (arg == "--drawn-report") {
            o.what = task::drawn_report;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a folder");
        if (arg == "--data") o.data = argv[++i];
        else if (arg == "--assets") o.assets = argv[++i];
        else if (arg == "--out") o.out = argv[++i];
        else if (arg == "--sound-font") o.sound_font = argv[++i];
        else if (arg == "--cache") o.cache = argv[++i];
        else throw std::invalid_argument("unknown option " + arg);
    }
    // Listing sizes needs only the data folder, the report needs the assets as well, and making
    // needs the output folder on top of those.
    bool complete = !o.data.empty() && (o.what == task::list_sizes || !o.assets.empty()) &&
                    (o.what != task::make || !o.out.empty());
    if (!complete)
        throw std::invalid_argument(
            "usage: hopebox_assetgen --data DIR --assets DIR --out DIR [--sound-font FILE] [--cache DIR]\n"
            "       hopebox_assetgen --data DIR --list-sizes\n"
            "       hopebox_assetgen --data DIR --assets DIR --drawn-report");
    return o;
}

// Works for picture hints, sound hints and scores alike, as each is a map keyed by name. An unused
// entry is only a warning and does not change the exit code.
template <class Hints>
void warn_unused(const Hints& hints, const auto& named, const char* what) {
    for (auto& [name, hint] : hints)
        if (!named.contains(name))
            std::cerr << "hopebox_assetgen: warning: a " << what << " hint for \"" << name
                      << "\", which no stage names\n";
}

// The whole file, or "" when there is none.
std::string read_text(const fs::path& file) { return file_text(file).value_or(""); }

// Both the report and the making of pictures ask this, so they agree on which pictures count as
// made by hand.
bool hand_made(const options& o, const std::string& picture) {
    return fs::exists(o.assets / "pict_binary" / (picture + ".png"));
}

int list_sizes(const options& o) {
    for (auto& [name, size] : read_catalogue(o.data).pictures)
        std::cout << name << " " << size.width << "x" << size.height << "\n";
    return 0;
}

// A picture counts as drawn if it has a drawing or a hand-made PNG. The report goes to standard
// output and the faults to standard error; a single fault makes the exit code 1.
int drawn_report(const options& o) {
    catalogue names = read_catalogue(o.data);
    name_set drawn;
    for (auto& [name, file] : find_drawings(o.assets / "art", names)) drawn.insert(name);
    for (auto& [name, size] : names.pictures)
        if (hand_made(o, name)) drawn.insert(name);
    auto faults = report_drawn(std::cout, names, drawn, read_drawn_declaration(o.assets / "art" / "drawn.txt", names));
    for (auto& fault : faults) std::cerr << "hopebox_assetgen: " << fault << "\n";
    return faults.empty() ? 0 : 1;
}

// Hints and scores are read before anything is written, so a hint file that is refused ends the
// run with the output folder as it was.
int make(const options& o) {
    catalogue names = read_catalogue(o.data);
    picture_hints picture_looks = read_picture_hints(o.data / "art");
    sound_hints sound_looks = read_sound_hints(o.data / "art");
    score_clips scores = read_scores(o.data / "scores");
    // These checks have to run before the scores and sound hints are moved into the clip maker
    // further down.
    warn_unused(picture_looks, names.pictures, "picture");
    warn_unused(sound_looks, names.sounds, "sound");
    warn_unused(scores, names.sounds, "score");
    for (auto& s : unplayed(read_called_for(o.data / "scores" / "called_for.json"), names)) {
        std::cerr << "hopebox_assetgen: warning: called for, and played by no stage: " << s.what;
        for (auto& clip : s.clips) std::cerr << " \"" << clip << "\"";
        std::cerr << "\n";
    }
    const fs::path art = o.assets / "art";
    auto drawings = find_drawings(art, names);
    // The shared pieces of a stage folder are loaded at its first drawing and reused for the
    // others in that folder.
    std::map<std::string, std::string, std::less<>> shared_by_folder;

    int written = 0, kept_by_hand = 0, rendered = 0;
    std::set<std::string, std::less<>> made_pictures, rendered_pictures, generated_sounds;
    {
        painter paint;
        for (auto& [name, size] : names.pictures) {
            // A hand-made picture is left out of made_pictures and rendered_pictures, so a
            // generated copy and key from an earlier run are swept away below.
            if (hand_made(o, name)) {
                ++kept_by_hand;
                continue;
            }
            fs::path file = o.out / "pict_binary" / (name + ".qoi");
            // Beside each rendered picture lies the key of what it was rendered from, so a
            // drawing that has not changed is not rendered again.
            fs::path key_file = o.out / "drawn" / (name + ".key");
            // Recorded before the test that may skip rendering; otherwise an unchanged picture
            // would be taken for stale and removed.
            made_pictures.insert(name);
            if (auto drawing = drawings.find(name); drawing != drawings.end()) {
                std::string folder = stage_folder_of(name);
                auto shared = shared_by_folder.find(folder);
                if (shared == shared_by_folder.end())
                    shared = shared_by_folder.emplace(folder, shared_pieces(art, folder)).first;
                std::string text = read_text(drawing->second);
                // The key is made from the shared pieces and the size as well as the drawing, so a
                // change to one of those is noticed too.
                std::string key = rendering_key(text, shared->second, size.width, size.height);
                rendered_pictures.insert(name);
                // The key alone is not enough: if the picture itself has been deleted, it is
                // rendered again.
                if (fs::exists(file) && read_text(key_file) == key) continue;
                // The key is written after the picture. If rendering or writing the picture
                // throws, the old key remains and the next run tries again.
                raster r = render_drawing(text, shared->second, size.width, size.height, drawing->second.string());
                written += write_if_changed(file, encode_picture(r));
                write_if_changed(key_file, engine::bytes(key.begin(), key.end()));
                ++rendered;
                continue;
            }
            // A picture that no longer has a drawing loses its key before the placeholder
            // overwrites it. Were the key left and the same drawing put back, the key would match
            // and the placeholder would be kept as if it were the drawing.
            fs::remove(key_file);
            auto hint = picture_looks.find(name);
            // A null hint means the look comes from the name alone. Placeholders have no key and
            // are painted on each run; write_if_changed then decides whether the file is touched.
            look l = look_for(name, hint == picture_looks.end() ? nullptr : &hint->second);
            raster r = paint.draw(l, size.width, size.height);
            written += write_if_changed(file, encode_picture(r));
        }
    }

    // Xylophone clips numbered from 0 count from 0; numbered from 1, from 1.
    bool mokkin_zero_based = std::any_of(names.sounds.begin(), names.sounds.end(), [](const std::string& n) {
        // One clip that reads as note 0 when counting from 0, and as -1 when counting from 1,
        // settles the numbering for all of them.
        return mokkin_note(n, true) == 0 && mokkin_note(n, false) == -1;
    });
    // scores and sound_looks are moved from here and must not be used afterwards.
    clip_maker clips(std::move(scores), std::move(sound_looks), o.sound_font, o.cache, mokkin_zero_based);
    for (auto& name : names.sounds) {
        // As with pictures, a hand-made clip stays out of generated_sounds, so an earlier
        // generated one of that name is removed.
        if (fs::exists(o.assets / "sound" / (name + ".ogg"))) {
            ++kept_by_hand;
            continue;
        }
        written += write_if_changed(o.out / "sound" / (name + ".ogg"), clips.make(name));
        generated_sounds.insert(name);
    }

    auto removed = remove_stale(o.out / "pict_binary", ".qoi", made_pictures);
    // Pictures of builds from before the generated ones were QOI.
    if (auto old_pngs = remove_stale(o.out / "pict_binary", ".png", {}); !old_pngs.empty())
        std::cout << "hopebox_assetgen: removed " << old_pngs.size() << " PNG pictures of an older build\n";
    // Comes after the picture loop, since rendered_pictures must be complete: a key missing from
    // that set is deleted, and its drawing would be rendered again.
    remove_stale(o.out / "drawn", ".key", rendered_pictures);
    auto removed_sounds = remove_stale(o.out / "sound", ".ogg", generated_sounds);
    // A build tree from before the clips were Ogg Vorbis still holds WAVs that nothing loads.
    auto old_wavs = remove_stale(o.out / "sound", ".wav", {});
    // Joins pictures, clips and old WAVs into one list for the log and the final count. Old PNGs
    // are reported above as a number only, and removed keys are not reported.
    removed_sounds.insert(removed_sounds.end(), old_wavs.begin(), old_wavs.end());
    removed.insert(removed.end(), removed_sounds.begin(), removed_sounds.end());
    for (auto& path : removed)
        std::cout << "hopebox_assetgen: removed " << path.string() << " (no stage names it, or assets/ holds it)\n";
    // The hand-made count covers pictures and sounds together. The drawn count is the drawings
    // found, while the rendered count leaves out those whose key still matched.
    std::cout << "hopebox_assetgen: " << names.pictures.size() << " pictures, " << names.sounds.size() << " sounds; "
              << kept_by_hand << " hand-made, " << drawings.size() << " drawn (" << rendered << " rendered), "
              << written << " written (" << clips.rendered() << " sounds played on the sound font), " << removed.size()
              << " removed\n";
    return 0;
}

int run(const options& o) {
    switch (o.what) {
        case task::list_sizes: return list_sizes(o);
        case task::drawn_report: return drawn_report(o);
        // Leaves the switch rather than returning, so the call below ends the function on a path
        // the compiler can see.
        case task::make: break;
    }
    return make(o);
}

}  // namespace

int main(int argc, char** argv) {
    // Declared outside the first try so that the second can use it. Two blocks keep the exit codes
    // apart: 2 for a bad command line, 1 for a run that failed.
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
