// The map on "g0000et_map": opened and closed by its button, dragged with the finger, halved or
// restored by a double tap, and its marker "g0000et_map_ch" following the scene shown.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/registry.hpp"
#include "engine/routine.hpp"

namespace game {

class main_object;

class map_object : public engine::copyable_component<map_object> {
public:
    explicit map_object(engine::settings_reader& settings);
    bool handles_drag() const override { return true; }
    void on_drag(engine::vec2 delta) override;

    void map_disp();
    void map_w_push();
    void ch_move();

    engine::vec3 s_pos;               // open position, renewed by every drag
    std::vector<engine::vec3> c_pos;  // marker spot (x, y) and picture (z) per scene of the table
    int mf = 0;
    double ta_s_time = 0;  // stage time of the latest tap: a float would blur 0.5 s
    int m_size_f = 0;

    // The stage's controller, handed over by its start-up, which comes before any tap.
    void attach(main_object& controller) { controller_ = &controller; }

private:
    engine::routine follow_latest_co();
    main_object& controller() const;

    // A scene change during the marker's 0.2 s glide: the spot it must reach next.
    std::optional<engine::vec3> pending_spot_;
    main_object* controller_ = nullptr;
};

}  // namespace game
