// The scene-object component on every scripted object: show, hide, move by move commands,
// fade its picture in or out, switch among its eight pictures, remember its start position.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/registry.hpp"
#include "engine/routine.hpp"

namespace game {

class main_object;

class common_object : public engine::copyable_component<common_object> {
public:
    explicit common_object(engine::settings_reader& settings);
    int start_order() const override { return -20; }
    void start() override;

    void vis1();
    void unvis1();
    void unvis2();
    // "x,y,local,duration,return": dropped while a move runs on this object.
    void move(const std::string& arg);
    void fadei(float w_tim, float d_tim);
    void fadeo(float w_tim, float d_tim);
    void chpic(int num);
    void log(const std::string& text);

    bool moving() const { return moving_; }

    int bi_f = 1;
    engine::vec3 s_pos;
    engine::vec3 e_pos;
    int wl_move = 0;
    float mo_s_time = 0;
    float mo_d_time = 0;
    int r_pos = 0;
    int g_num = 0;

    // The stage's controller, handed over by its start-up, which comes before any tap.
    void attach(main_object& controller) { controller_ = &controller; }

private:
    engine::routine move_co();
    engine::routine fade_co(float w_tim, float d_tim, bool out);
    engine::vec3 move_space_position() const;
    void set_move_space_position(engine::vec3 p);
    main_object& controller() const;

    bool moving_ = false;
    main_object* controller_ = nullptr;
};

}  // namespace game
