// A bare world for engine tests: no game, a probe component, stages from tests/data/engine.
#pragma once

#include <filesystem>
#include <random>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"

namespace test {

// Records what happens to it; settings: "speed" (a number) and nothing else.
struct probe : engine::copyable_component<probe> {
    explicit probe(engine::settings_reader& s) { speed = s.number("speed", 1); }
    void start() override { ++starts; }
    bool handles_drag() const override { return true; }
    void on_drag(engine::vec2 d) override { dragged = {dragged.x + d.x, dragged.y + d.y}; }
    void ping(int n) { pings += n; }
    float speed = 1;
    int starts = 0;
    int pings = 0;
    engine::vec2 dragged;
};

inline std::filesystem::path engine_data() { return std::filesystem::path(HOPEBOX_TEST_DATA) / "engine"; }

struct bare_world {
    // The random suffix gives each bare_world a store path of its own, so one test's saved values
    // do not reach another. Stages are looked for in the given folder and in its "shared"
    // subfolder.
    explicit bare_world(std::filesystem::path stages = engine_data())
        : kv(std::filesystem::temp_directory_path() / ("hopebox-engine-" + std::to_string(std::random_device{}()))),
          w(with_probe(reg), res, dev, audio, kv, {stages, stages / "shared"}) {
        w.set_fixed_rate(30);
    }
    // Hands back the registry it was given, so that the probe can be registered inside the
    // initializer list, before the world is built from it.
    static engine::registry& with_probe(engine::registry& r) {
        r.add_component<probe>("probe", "host");
        r.add_operation<probe>("probe", "ping", engine::arg_kind::integer,
                               [](probe& p, const std::string& a) { p.ping(std::stoi(a)); });
        return r;
    }
    void step(int n = 1) {
        // The step equals the fixed rate set above, so n steps are n/30 s: 31 steps make 1.033 s.
        for (int i = 0; i < n; ++i) w.step(1.0 / 30);
    }
    engine::object& obj(const std::string& name) { return *w.find_any(name); }

    // Members are built in this order and destroyed in reverse. The world takes the five above it,
    // so it must stay last.
    engine::registry reg;
    engine::resources res;
    engine::headless_device dev;
    engine::simulated_audio audio;
    engine::store kv;
    engine::world w;
};

}  // namespace test
