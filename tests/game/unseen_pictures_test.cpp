// Leaving out what cannot be seen must not change a pixel: every scene of every stage, drawn
// with and without the painter's skipping, and every scene at once, stacked, half of them
// exactly on one another and half shifted so that the covers overlap only in part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine_sdl/headless_renderer.hpp"
#include "fixture.hpp"

namespace {

// The first row that differs, or -1 when both frames are the same to the byte.
int first_differing_row(engine::headless_renderer& r, engine::world& w) {
    r.painter().set_skip_unseen(false);
    r.draw(w);
    const SDL_Surface* s = r.surface();
    const auto rows = static_cast<std::size_t>(s->h) * static_cast<std::size_t>(s->pitch);
    std::vector<std::uint8_t> everything(static_cast<const std::uint8_t*>(s->pixels),
                                         static_cast<const std::uint8_t*>(s->pixels) + rows);
    r.painter().set_skip_unseen(true);
    r.draw(w);
    for (int y = 0; y < s->h; ++y) {
        const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
        if (std::memcmp(everything.data() + at, static_cast<const std::uint8_t*>(s->pixels) + at,
                        static_cast<std::size_t>(s->w) * 4) != 0)
            return y;
    }
    return -1;
}

struct stage_case {
    const char* stage;
    int number;
    int progress;
};

const stage_case stages[] = {
    {"scenes00_01", 0, 0}, {"scenes01_01", 1, 0}, {"scenes01_01", 1, 11}, {"scenes02_01", 2, 0},
    {"scenes03_01", 3, 0}, {"scenes04_01", 4, 0}, {"scenes05_01", 5, 0},  {"scenes06_01", 6, 0},
};

TEST(unseen_pictures, leaving_them_out_changes_no_pixel_in_any_scene) {
    for (const auto& c : stages) {
        test::game_fixture g;
        g.kept().pr_fs = c.progress;
        g.load(c.stage, c.number);
        g.settle();
        engine::headless_renderer r({540, 960});
        for (const auto& scene : g.controller().s_name) {
            g.show_scene(scene);
            EXPECT_EQ(first_differing_row(r, g.w()), -1) << c.stage << " progress " << c.progress << " " << scene;
        }
    }
}

TEST(unseen_pictures, stacked_scenes_shifted_by_parts_of_a_pixel_draw_as_before) {
    // 607 x 1080: pixels per unit 1.125, so rectangles fall between pixels and the play area
    // is cut on both sides.
    for (const auto& c : stages) {
        test::game_fixture g({test::real_stages()}, {607, 1080});
        g.load(c.stage, c.number);
        g.settle();
        float shift = 0;
        bool shifted = false;
        for (const auto& scene : g.controller().s_name) {
            auto& o = g.obj(scene);
            o.set_active(true);
            const auto p = o.local_position();
            if (shifted) o.set_local_position({p.x + shift, p.y - shift / 2, p.z});
            shift += 0.37f;
            shifted = !shifted;
        }
        engine::headless_renderer r({607, 1080});
        EXPECT_EQ(first_differing_row(r, g.w()), -1) << c.stage;
        EXPECT_GT(r.painter().last_paint().hidden, 0) << c.stage << ": nothing was left out, so nothing was tested";
    }
}

}  // namespace
