// Checks over every stage file of the game: a fingertip can hit every tappable thing of a scene,
// every scene can be reached, every picture and sound a stage names exists, and a picture keeps
// one shape wherever it is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "engine/resources.hpp"
#include "engine/stage_file.hpp"
#include "fixture.hpp"
#include "game/stages.hpp"

namespace {

// Indexed by stage number, so the order must follow the stages. The search for reachable scenes
// starts from these.
const char* const first_scenes[game::stage_count] = {"g0000sc_opening", "g0101sc_bed",  "g0201sc_tukue",
                                                     "g0301sc_kitchin", "g0401sc_yuka", "g0501sc_miorosi",
                                                     "g0601sc_miorosi"};

// Scenes that no arrow leads to, because an event shows them: the scene and the event.
const std::map<std::string, std::string> shown_by_events = {
    {"g0604it_review", "the title's start-up, once after an ending (review prompt)"},
    {"g0210sc_tanaue", "stage 2: g0210it_tanaue_but, once the flute leans against the shelf"},
    {"g0213sc_damboll_naka", "stage 2: g0212it_damboll, once the box's tape is cut"},
    {"g0211sc_tutu_naka", "stage 2: an arrow of the shelf top, which g0210it_tanaue_but climbs to"},
    {"g0311sc_watari", "stage 3's slide along the tape measure, from the bridge at the sink (ev3 g0310it_hasi_but)"},
    {"g0410sc_soujikinaibu", "stage 4: the running vacuum cleaner sucks the player in (ev4 g0408et_yajirusi_d)"},
    {"g0414sc_isuasi", "stage 4: the robot vacuum drives there once its cup is out (ev4 g0416it_switch2)"},
    {"g0418sc_lumbaido", "stage 4: the robot vacuum on its way to the chair leg (ev4 g0416it_switch2)"},
    {"g0606sc_switch", "stage 6: a tap on the hole of g0605sc_naibu while the player is small (ev6)"},
    {"g0514sc_room2", "stage 5: a tap on the door scene g0513sc_housekey once the key has unlocked it (ev5)"},
    {"g0515sc_kitchin", "stage 5: an arrow of the room g0514sc_room2, which only the door leads into"},
    {"g0516sc_danro", "stage 5: an arrow of the room g0514sc_room2, which only the door leads into"},
    {"g0517sc_house_af", "stage 5: an arrow of the room g0514sc_room2, which only the door leads into"},
    {"g0519sc_kitchin", "stage 5: an arrow of the kitchen g0515sc_kitchin, inside the locked house"},
    {"g0318sc_kitchin", "stage 5: an arrow of the kitchen g0515sc_kitchin, inside the locked house"},
};

// Climbs the parents and compares names. It begins at the parent, so a scene object itself does
// not count as inside, nor does anything outside the scenes.
bool inside_a_scene(const engine::object& o, const std::vector<std::string>& scenes) {
    for (auto* p = o.parent(); p; p = p->parent())
        if (std::find(scenes.begin(), scenes.end(), p->name()) != scenes.end()) return true;
    return false;
}

// Visits the object first and then its children, depth first. The callback is taken by reference
// and handed down, so it must be a named variable, not a temporary lambda.
template <class F>
void walk(engine::object& o, F& f) {
    f(o);
    for (auto& c : o.children()) walk(*c, f);
}

TEST(stage_data, tappable_things_in_scenes_are_fingertip_sized_and_on_screen) {
    for (int n = 0; n < game::stage_count; ++n) {
        test::game_fixture f;
        f.load(game::stage_file_name(n), n);
        auto& scenes = f.controller().s_name;
        auto check = [&](engine::object& o) {
            // The image is tested for null before its field is read. Things without a tap call or
            // outside every scene are skipped, as the rule is just for what a player can tap in a
            // scene.
            if (!o.image() || !o.image()->catches_taps || o.tap_calls().empty() || !inside_a_scene(o, scenes)) return;
            auto p = o.world_position();
            auto s = o.world_scale();
            // The size on screen is what counts, so the scale of the parents is included: 60 units
            // at a world scale of 0.5 are 30 and fail the limit of 40.
            float w = o.size().x * s.x, h = o.size().y * s.y;
            EXPECT_GE(w, 40) << game::stage_file_name(n) << " " << o.name();
            EXPECT_GE(h, 40) << game::stage_file_name(n) << " " << o.name();
            // The play area is 540 by 960 around the origin, with half a unit of slack for
            // rounding. A thing 100 wide at x = 220 ends at 270 and passes; at x = 221 it ends at
            // 271 and fails.
            EXPECT_TRUE(p.x - w / 2 >= -270.5f && p.x + w / 2 <= 270.5f && p.y - h / 2 >= -480.5f &&
                        p.y + h / 2 <= 480.5f)
                << game::stage_file_name(n) << " " << o.name() << " lies outside the play area";
        };
        for (auto& r : f.w().roots()) walk(*r, check);
    }
}

TEST(stage_data, every_scene_is_reached_by_arrows_from_the_first) {
    for (int n = 0; n < game::stage_count; ++n) {
        test::game_fixture f;
        f.load(game::stage_file_name(n), n);
        auto& scenes = f.controller().s_name;
        // Every arrow of a scene counts, whatever the puzzles have shown or hidden so far.
        std::map<std::string, std::set<std::string>> ways;
        for (auto& scene : scenes) {
            auto* root = f.w().find_any(scene);
            // A scene without an object gets no ways out. It still fails below unless it is the
            // first scene or is listed as shown by an event.
            if (!root) continue;
            auto collect = [&](engine::object& o) {
                // An arrow is any tap call that shows a scene, whichever object carries it; its
                // argument is the target. The set merges several arrows to the same place.
                for (auto& c : o.tap_calls())
                    if (c.op == "main_object.disp_scene") ways[scene].insert(c.arg);
            };
            walk(*root, collect);
        }
        std::set<std::string> reached{first_scenes[n]};
        std::deque<std::string> queue{first_scenes[n]};
        while (!queue.empty()) {
            auto s = queue.front();
            queue.pop_front();
            // insert reports true just for a scene not seen before, so each one is queued once and
            // arrows that lead back and forth cannot keep the loop going.
            for (auto& next : ways[s])
                if (reached.insert(next).second) queue.push_back(next);
        }
        for (auto& scene : scenes) {
            // Event scenes are not starting points of the search, so a scene that only they lead
            // to needs an entry of its own. The kitchen g0515sc_kitchin is one, behind the room
            // g0514sc_room2.
            if (shown_by_events.count(scene)) continue;
            EXPECT_TRUE(reached.count(scene)) << game::stage_file_name(n) << ": no arrows lead to " << scene;
            // The first scene may lack an arrow; any other scene without one would trap the
            // player.
            bool way_back = scene == first_scenes[n] || !ways[scene].empty();
            EXPECT_TRUE(way_back) << game::stage_file_name(n) << ": " << scene << " has no arrow out";
        }
    }
}

// Every picture an object can show: its picture list and the picture its image starts with
// (none for the engine's stand-ins "None" and "UISprite").
std::vector<std::string> pictures_shown(const engine::object_desc& d) {
    // The result may hold a name twice or an empty name; the callers skip the empty ones.
    std::vector<std::string> pictures = d.pictures;
    if (d.image && d.image->picture != "None" && d.image->picture != "UISprite") pictures.push_back(d.image->picture);
    return pictures;
}

TEST(stage_data, every_picture_and_sound_a_stage_names_exists) {
    engine::resources res;
    // Pictures and sounds may come from two places: the assets folder beside the source data and
    // the files generated by the build.
    res.add_root(std::filesystem::path(HOPEBOX_SOURCE_DATA).parent_path() / "assets");
    res.add_root(HOPEBOX_BUILD_GENERATED);
    // Pictures may be stored in either format, and the lookups below use the name without an
    // ending.
    res.add_folder("pict_binary", ".qoi");
    res.add_folder("pict_binary", ".png");
    res.add_folder("sound", ".ogg");
    // The iterator does not go into subfolders, so the shared folder is used just for parsing and
    // is not read as a stage.
    for (auto& entry : std::filesystem::directory_iterator(test::real_stages())) {
        if (entry.path().extension() != ".json") continue;
        auto stage = engine::parse_stage_file(entry.path(), test::real_stages() / "shared");
        // Works on the parsed descriptions without starting a game, so each object is checked
        // whether or not it would be active.
        engine::for_each_desc(stage.objects, [&](const engine::object_desc& d) {
            for (auto& p : pictures_shown(d)) {
                // An empty name means no picture at that position and is allowed.
                if (!p.empty()) {
                    EXPECT_TRUE(res.exists("pict_binary/" + p)) << stage.name << " " << d.name << ": " << p;
                }
            }
            if (d.audio) {
                EXPECT_TRUE(res.exists("sound/" + d.audio->clip))
                    << stage.name << " " << d.name << ": " << d.audio->clip;
            }
        });
    }
}

TEST(stage_data, a_picture_shown_by_several_objects_has_one_shape) {
    // A picture is drawn (or generated) once, at one size; an object of another aspect ratio
    // would show it squashed. Sizes are whole units, so ratios within 3 % count as one.
    struct use {
        // Stage and object name, kept so that a failure can name both places.
        std::string where;
        float w, h;
    };
    // Lives outside the loop over files, so a picture is compared across all stages and not just
    // within one.
    std::map<std::string, use> first;
    for (auto& entry : std::filesystem::directory_iterator(test::real_stages())) {
        if (entry.path().extension() != ".json") continue;
        auto stage = engine::parse_stage_file(entry.path(), test::real_stages() / "shared");
        engine::for_each_desc(stage.objects, [&](const engine::object_desc& d) {
            for (auto& p : pictures_shown(d)) {
                // Sizes of zero or less have no usable shape and would put a zero into the
                // divisions below.
                if (p.empty() || d.size.x <= 0 || d.size.y <= 0) continue;
                use u{stage.name + " " + d.name, d.size.x, d.size.y};
                // emplace leaves an existing entry alone, so every later use is measured against
                // the first one found. Which use that is depends on the order of the folder
                // listing, which is not specified.
                auto [it, added] = first.emplace(p, u);
                if (added) continue;
                const use& f = it->second;
                // Divides one aspect ratio by the other, so plain scaling gives 1: 200 x 100
                // against 100 x 50 passes. 205 x 100 gives 1.025 and passes too, while 210 x 100
                // gives 1.05 and fails.
                const float ratio = (u.w / u.h) / (f.w / f.h);
                EXPECT_NEAR(ratio, 1.0f, 0.03f)
                    << p << " is shown at " << f.w << " x " << f.h << " by " << f.where << " and at " << u.w << " x "
                    << u.h << " by " << u.where << ": give the other shape a picture of its own";
            }
        });
    }
}

}  // namespace
