// Scenes: the stage's scene table taken in at start-up, a scene shown in place of the last one,
// the number of the scene that shows, and the fade over the screen.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/common_object.hpp"
#include "game/main_object.hpp"
#include "game/map_object.hpp"
#include "game/names.hpp"
#include "stages/stage_table.hpp"

namespace game {

void main_object::get_g_scene() {
    std::vector<engine::vec3> spots;
    if (is_stage(sc_f)) {
        for (auto& e : stage_at(sc_f).scenes) {
            s_name.emplace_back(e.name);
            spots.push_back({static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.marker_picture)});
        }
    }
    auto& m = map();
    m.c_pos.insert(m.c_pos.end(), spots.begin(), spots.end());
}

void main_object::disp_scene(const std::string& disp_g_name) {
    engine::log_line("シーン移動 " + disp_g_name);
    get_world().res().release_unused();
    vis1(disp_g_name);
    if (!disp_s_name.empty() && disp_s_name != disp_g_name) unvis1(disp_s_name);
    disp_s_name = disp_g_name;
    map().ch_move();
}

int main_object::num_scene() const {
    for (std::size_t i = 0; i < s_name.size(); ++i)
        if (s_name[i] == disp_s_name) return static_cast<int>(i);
    return -1;
}

void main_object::fadei(float w_tim, float d_tim) { part(names::fade).fadei(w_tim, d_tim); }

void main_object::fadeo(float w_tim, float d_tim) { part(names::fade).fadeo(w_tim, d_tim); }

}  // namespace game
