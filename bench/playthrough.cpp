// The whole game headless, tests/scripts/full_game.play by taps alone: stage time played
// against the wall time it took; and the memory that play holds at its peak against the
// decoded pictures of the stage that shows most, with every tenth frame drawn as a window would.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_game.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "play_script.hpp"
#include "sections.hpp"
#include "spread.hpp"

namespace bench {

namespace {

std::vector<app::script_line> full_game() {
    std::ifstream in(std::string(HOPEBOX_SOURCE_TESTS) + "/scripts/full_game.play");
    std::stringstream text;
    text << in.rdbuf();
    return app::parse_script(text.str());
}

struct play {
    double stage_seconds = 0;
    double wall_seconds = 0;
    std::uint64_t decodes = 0;
};

// Plays the whole game once; draw_every > 0 draws that often, in frames.
play play_through(int draw_every) {
    const auto lines = full_game();
    bench_game g(0);
    engine::log().keep_in_memory(true);  // the script's expect-log lines read it
    std::unique_ptr<engine::headless_renderer> renderer;
    if (draw_every > 0) renderer = std::make_unique<engine::headless_renderer>(engine::pixel_size{540, 960});
    std::uint64_t frames = 0;
    app::script_hooks hooks;
    hooks.step = [&] {
        g.step();
        if (renderer && ++frames % static_cast<std::uint64_t>(draw_every) == 0) renderer->draw(g.world());
        if (!renderer) ++frames;
    };
    hooks.screenshot = [](const std::filesystem::path&) {};
    play out;
    app::script_result result;
    out.wall_seconds = seconds_of([&] {
        g.start();
        result = app::run_script(lines, g.world(), hooks);
    });
    if (result.status != 0) std::fprintf(stderr, "full_game.play failed: %s\n", result.message.c_str());
    out.stage_seconds = static_cast<double>(frames) / 30;
    out.decodes = g.world().res().images_decoded();
    engine::log().clear();
    return out;
}

// Kilobytes of the process's resident memory: now (VmRSS) or at its peak (VmHWM).
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

}  // namespace

void playthrough_section() {
    std::vector<double> speeds;
    play last;
    for (int run = 0; run < runs; ++run) {
        last = play_through(0);
        speeds.push_back(last.stage_seconds / last.wall_seconds);
    }
    std::printf(
        "Whole game headless, stage time / wall time (min / median / max of %d runs): %s"
        "  (%.0f s of stage time, %llu pictures decoded)\n",
        runs, show(spread_of(speeds), 0).c_str(), last.stage_seconds, static_cast<unsigned long long>(last.decodes));
}

// Bytes of decoded pictures of the stage that shows most at its start.
std::size_t largest_stage_picture_bytes() {
    std::size_t largest = 0;
    for (int stage = 0; stage <= 6; ++stage) {
        bench_game g(stage);
        g.start();
        largest = std::max(largest, start_up_picture_bytes(g.world()));
    }
    return largest;
}

void largest_stage_section() { std::printf("%zu\n", largest_stage_picture_bytes()); }

void memory_section() {
    // This process has done nothing yet: the peak counts from here.
    const long before = status_kb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak at the present
    play_through(10);
    const long peak = status_kb("VmHWM:");
    const std::size_t largest = largest_stage_picture_bytes();
    std::printf(
        "Peak memory of the whole game headless above the memory before it / the largest stage's decoded"
        " pictures (%.1f MB): %.2f  (%.1f MB above %.1f MB)\n",
        static_cast<double>(largest) / 1048576.0,
        static_cast<double>(peak - before) * 1024.0 / static_cast<double>(largest),
        static_cast<double>(peak - before) / 1024.0, static_cast<double>(before) / 1024.0);
}

}  // namespace bench
