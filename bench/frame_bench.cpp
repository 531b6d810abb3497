// Stage start-up against decoding its pictures alone, and one frame (routines and a software
// draw at 540 x 960) against the 33 ms budget of 30 frames a second.
// Run: build/bench/hopebox_bench  (the ratios are printed after the table)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/scratch_folder.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "game/common_object.hpp"
#include "game/main_object.hpp"
#include "game/register_game.hpp"

namespace {

const char* const bench_stage = "scenes02_01";

// Member order matters: w comes last because its initialiser calls registered and is passed the
// members above, which must be constructed by then.
struct headless_game {
    game::kept_fields kept;
    engine::registry reg;
    engine::resources res;
    engine::headless_device dev;
    engine::simulated_audio audio;
    engine::scratch_folder scratch{"hopebox-bench"};
    engine::store kv{scratch.path() / "store.json"};
    std::filesystem::path stages = std::filesystem::path(HOPEBOX_SOURCE_DATA) / "stages";
    engine::world w{registered(), res, dev, audio, kv, {stages, stages / "shared"}};

    headless_game() {
        res.add_root(HOPEBOX_BUILD_GENERATED);
        res.add_folder("pict_binary", ".png");
        res.add_folder("sound", ".ogg");
        w.set_fixed_rate(30);
    }
    // Fills reg while w is being initialised, so the world's constructor receives a registry that
    // already holds the game's entries.
    engine::registry& registered() {
        game::register_game(reg, kept);
        return reg;
    }
};

// The game is built outside the timed loop, so an iteration measures loading the stage again in
// the same world, plus clearing the log, which would otherwise grow from round to round.
void stage_startup(benchmark::State& state) {
    headless_game g;
    for (auto _ : state) {
        g.w.load_stage(bench_stage);
        engine::log().clear();
    }
}

// Loads the stage once, untimed, to learn the picture names. A picture shared by two objects is
// listed twice and decoded twice.
void decode_pictures_alone(benchmark::State& state) {
    headless_game g;
    g.w.load_stage(bench_stage);
    std::vector<std::string> names;
    for (auto* o : game::find_controller(g.w).g_object)
        if (o->image()) names.push_back("pict_binary/" + o->image()->placeholder);
    for (auto _ : state) {
        for (auto& n : names) {
            auto bytes = g.res.load(n);
            // DoNotOptimize keeps the compiler from dropping a decode whose result nobody reads.
            if (bytes) benchmark::DoNotOptimize(engine::decode_image(*bytes));
        }
        g.res.release_unused();
    }
}

void one_frame(benchmark::State& state) {
    headless_game g;
    g.w.load_stage(bench_stage);
    engine::headless_renderer renderer({540, 960});
    // Every scene glides for the whole run, so each frame has routines to step and redraws.
    for (auto* o : game::find_controller(g.w).g_object)
        if (auto* c = o->get<game::common_object>(); c && o->name().find("sc_") != std::string::npos)
            c->move("0,100,0,100000,0");
    for (auto _ : state) {
        g.w.step(1.0 / 30);
        renderer.draw(g.w);
        engine::log().clear();
    }
}

// The unit matters beyond the table: ratio_reporter stores times in it, and main divides one_frame
// by a budget in milliseconds.
BENCHMARK(stage_startup)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_pictures_alone)->Unit(benchmark::kMillisecond);
BENCHMARK(one_frame)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that main can print the ratios.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keyed by benchmark name, which main looks up by the registered function's name; a later
        // run of the same name replaces the earlier time.
        for (auto& r : runs) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ms = reporter.ms;
    // A filter on the command line can leave a benchmark out, and ms[] would then insert a zero,
    // so presence is checked first.
    if (ms.count("stage_startup") && ms.count("decode_pictures_alone"))
        std::cout << "stage start-up / decoding its pictures alone: "
                  << ms["stage_startup"] / ms["decode_pictures_alone"] << "\n";
    // A frame of 5 ms prints as 15 %.
    if (ms.count("one_frame"))
        std::cout << "one frame / 33.3 ms budget: " << 100 * ms["one_frame"] / (1000.0 / 30) << " %\n";
    benchmark::Shutdown();
}
