// The game controller, one per stage on "g0000et_script_object": the object registry and the
// operations on named objects, the start-up of a stage, the input blocker and the timed actions.
// The event scripts of the title and the six stages are its methods too (one file each).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/registry.hpp"
#include "engine/routine.hpp"

namespace game {

class main_object : public engine::component {
public:
    explicit main_object(engine::settings_reader& settings);
    int start_order() const override { return 0; }
    void start() override;

    // Kept fields: they live as long as the process, across stage loads.
    static inline int pr_fs = 0;
    static inline int sc_f = 0;
    static inline std::string ld;
    static inline std::array<int, 7> s6_c{};
    static inline int lang = 1;
    static void reset_kept();

    // Per-stage fields.
    std::vector<engine::object*> g_object;
    std::vector<std::string> s_name;
    int pr_f = 0;
    int bi_f = 1;
    std::string disp_s_name;
    int wait_f = 0;
    std::array<int, 200> ev_f{};
    float en_s_time = 0;
    int on_c = 0;

    // Registry.
    engine::object* go(const std::string& obj_name) const;
    int gn(const std::string& obj_name) const;

    // Operations on named objects; a name that is not registered raises missing_object.
    void vis1(const std::string& name);
    void unvis1(const std::string& name);
    void chpic(const std::string& name, int num);
    void play(const std::string& name);
    void stop(const std::string& name);
    void obj_put_pic(engine::object& obj, const std::string& g_name);

    // Input blocker.
    void no_operate_vis();
    void no_operate_unvis();
    void test();

    // Timed actions: each raises the blocker at once and acts after t seconds of stage time.
    void wait_wait(float t);
    void wait_vis(const std::string& name, float t);
    void wait_unvis(const std::string& name, float t);
    void wait_pic(const std::string& name, int no, float t);
    void wait_play(const std::string& name, float t);
    void wait_stop(const std::string& name, float t);
    void wait_change_play(const std::string& name1, const std::string& name2, float t);
    void wait_flag(int num1, int num2, float t);
    engine::routine wait_wait_co(float t);
    engine::routine wait_vis_co(std::string name, float t);
    engine::routine wait_unvis_co(std::string name, float t);
    engine::routine wait_vis_co(std::string name, int no, float t);  // the routine form of wait_pic
    engine::routine wait_play_co(std::string name, float t);
    engine::routine wait_stop_co(std::string name, float t);
    engine::routine wait_change_play_co(std::string name1, std::string name2, float t);
    engine::routine wait_flag_co(int num1, int num2, float t);

    double stage_time() const;

private:
    engine::object& require(const std::string& name) const;
    engine::routine delayed_co(float t, std::function<void()> action);
    void start_routine(engine::routine r);

    void register_objects();
    void assign_pictures();
    void fit_screen();
    void closing_step();
    void set_mess_text(const std::string& text);
};

// The controller of the running stage, found as the platform finds it: by its object's name.
main_object& find_controller(engine::world& w);

}  // namespace game
