// One frame, routines and the software draw, against the 33 ms budget of 30 frames a second:
// every scene of every stage shown in turn with all its objects gliding, so that each frame
// steps their moves and draws everything again; the figure of a stage is its slowest scene.
// Then the worst case: every scene of the stage shown at once, stacked, all of it gliding.
// Drawing every picture, covered or not, is measured beside each: what the painter saves.
#include <cstdio>
#include <functional>

#include "bench_game.hpp"
#include "engine/world.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "game/common_object.hpp"
#include "game/main_object.hpp"
#include "sections.hpp"
#include "spread.hpp"

namespace bench {

namespace {

constexpr double budget_seconds = 1.0 / 30;
constexpr int frames_a_scene = 3;

void glide_everything_in(engine::object& scene) {
    std::function<void(engine::object&)> glide = [&](engine::object& o) {
        if (!o.active_self()) return;
        if (auto* c = o.get<game::common_object>()) {
            const auto p = o.local_position();
            // Local target 100 units up, reached in a day: a move every frame, for the whole run.
            c->move(std::to_string(p.x) + "," + std::to_string(p.y + 100) + ",1,86400,0");
        }
        for (auto& child : o.children()) glide(*child);
    };
    glide(scene);
}

struct stage_frames {
    double slowest = 0;         // seconds of the slowest scene's frame
    int drawn = 0, hidden = 0;  // pictures and texts of that frame
};

// The frames of what is shown now, the median of a few.
double frame_seconds(bench_game& g, engine::headless_renderer& renderer) {
    std::vector<double> frames;
    for (int i = 0; i < frames_a_scene; ++i)
        frames.push_back(seconds_of([&] {
            g.step();
            renderer.draw(g.world());
        }));
    return spread_of(frames).median;
}

stage_frames slowest_scene(int stage, engine::pixel_size size, bool skip_unseen, bool stacked) {
    bench_game g(stage, 0, size);
    g.start();
    for (int i = 0; i < 30; ++i) g.step();  // past the loading text
    engine::headless_renderer renderer(size);
    renderer.painter().set_skip_unseen(skip_unseen);
    stage_frames out;
    auto& controller = game::find_controller(g.world());
    if (stacked) {
        for (const auto& scene : controller.s_name)
            if (auto* o = g.world().find_any(scene)) o->set_active(true);
        for (const auto& scene : controller.s_name) glide_everything_in(*g.world().find_any(scene));
        out.slowest = frame_seconds(g, renderer);
        out.drawn = renderer.painter().last_paint().drawn;
        out.hidden = renderer.painter().last_paint().hidden;
        return out;
    }
    for (const auto& scene : controller.s_name) {
        controller.disp_scene(scene);
        g.step();
        if (auto* o = g.world().find_active(scene)) glide_everything_in(*o);
        const double frame = frame_seconds(g, renderer);
        if (frame > out.slowest) {
            out.slowest = frame;
            out.drawn = renderer.painter().last_paint().drawn;
            out.hidden = renderer.painter().last_paint().hidden;
        }
    }
    return out;
}

}  // namespace

void frames_section() {
    for (bool stacked : {false, true}) {
        std::printf("One frame, %s, every object gliding, as %% of the 33 ms budget (min / median / max of %d runs):\n",
                    stacked ? "every scene of the stage shown at once, stacked" : "the slowest scene of each stage",
                    runs);
        for (engine::pixel_size size : {engine::pixel_size{540, 960}, engine::pixel_size{1080, 1920}}) {
            for (int stage = 0; stage <= 6; ++stage) {
                std::vector<double> shown, everything;
                stage_frames last;
                for (int run = 0; run < runs; ++run) {
                    last = slowest_scene(stage, size, true, stacked);
                    shown.push_back(100 * last.slowest / budget_seconds);
                    everything.push_back(100 * slowest_scene(stage, size, false, stacked).slowest / budget_seconds);
                }
                std::printf("  %dx%d stage %d: %s %%  (drawing everything: %s %%; %d drawn, %d left unseen)\n",
                            size.width, size.height, stage, show(spread_of(shown), 1).c_str(),
                            show(spread_of(everything), 1).c_str(), last.drawn, last.hidden);
            }
        }
    }
}

}  // namespace bench
