// The game controller, one per stage on "g0000et_script_object": the object registry and the
// operations on named objects, the start-up of a stage, the input blocker and the timed actions.
// The event scripts of the title and the six stages are its methods too (one file each).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/registry.hpp"
#include "engine/routine.hpp"
#include "engine/store.hpp"
#include "game/kept_fields.hpp"

namespace game {

class common_object;
class itembox_object;
class map_object;
struct save_record;
struct stage_table;
class common_buttons;

// A stage controller's own fields, which play changes: held together so that a copy of them is
// a copy of the controller's state (the kept fields live outside it, with whoever runs the game).
struct main_fields {
    std::vector<engine::object*> g_object;
    std::vector<std::string> s_name;
    int pr_f = 0;
    int bi_f = 1;
    std::string disp_s_name;
    int wait_f = 0;
    std::array<int, 200> ev_f{};
    float en_s_time = 0;
    int on_c = 0;
    bool new_game_after_mess = false;  // closing the message window begins a new game
    // The steps of the ending now running; built when it starts, in the language of that moment.
    std::vector<std::string> ending_steps;
};

class main_object : public engine::component, public main_fields {
public:
    main_object(engine::settings_reader& settings, kept_fields& kept);
    int start_order() const override { return 0; }
    void start() override;

    // The kept fields, which live across stage loads, by their names.
    int& pr_fs;
    int& sc_f;
    std::string& ld;
    std::array<int, 7>& s6_c;
    int& lang;
    bool& save_refused;

    // The per-stage fields are those of main_fields.
    std::unique_ptr<engine::component_state> copy_state() const override;
    void put_back(const engine::component_state& state) override;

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

    // Scenes.
    void get_g_scene();
    void disp_scene(const std::string& disp_g_name);
    int num_scene() const;
    void fadei(float w_tim, float d_tim);
    void fadeo(float w_tim, float d_tim);

    // The item box, found in the registry as "g0000et_itembox".
    std::string select_i() const;
    int item_exit(const std::string& name) const;
    void item_get(const std::string& name);
    void item_get_ne(const std::string& name);
    void del_i(const std::string& i_name);
    void chit(const std::string& name1, const std::string& name2);

    // Messages in the three languages.
    void wait_mess(float t, const std::string& tex);
    engine::routine wait_mess_co(float t, std::string tex);
    void mess_touch();

    // Stage change.
    void change_stage(const std::string& sc);
    void change_s_stage(int f);

    // Save data and stored settings.
    void data_save();
    save_record save_state() const;  // what data_save stores for the stage as it is now
    std::string save_text() const;   // the same as the text it writes
    void data_load();
    void data_del();
    void lang_save();
    void lang_load();
    std::string rev_load();
    void rev_save(const std::string& rev);
    // Flushes the store; false, with a log line, when the folder cannot take it (read-only,
    // full, not a folder), so such a folder costs the save but never the game.
    bool flush_store();

    // Event methods of the title and common buttons and of the six stages.
    void ev0(const std::string& en);
    void ev1(const std::string& en);
    void ev2(const std::string& en);
    void ev3(const std::string& en);
    void ev4(const std::string& en);
    void ev5(const std::string& en);
    void ev6(const std::string& en);
    // Stage 3's oven timer: raises the blocker, rings after t seconds and ends the run.
    void wait_oven(float t);
    engine::routine wait_oven_co(float t);
    void Privacy_Policy();

    // The ending: a routine of fixed steps (fades, story lines, credits) back to the title.
    void ending();
    void canc_end();
    void ending_task(const std::string& com_mess1);
    engine::routine ending_co();

    // Web addresses: settings of the stage data, with the studio's own pages by default.
    std::string studio_url;
    std::string privacy_url;
    std::string store_url_android;
    std::string store_url_ios;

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
    void wait_get(const std::string& name, float t);
    void wait_del(const std::string& name, float t);
    void wait_disp_scene(const std::string& name, float t);
    void wait_anm(const std::string& name1, const std::string& name2, float t);
    engine::routine wait_wait_co(float t);
    engine::routine wait_vis_co(std::string name, float t);
    engine::routine wait_unvis_co(std::string name, float t);
    engine::routine wait_vis_co(std::string name, int no, float t);  // the routine form of wait_pic
    engine::routine wait_play_co(std::string name, float t);
    engine::routine wait_stop_co(std::string name, float t);
    engine::routine wait_change_play_co(std::string name1, std::string name2, float t);
    engine::routine wait_flag_co(int num1, int num2, float t);
    engine::routine wait_get_co(std::string name, float t);
    engine::routine wait_del_co(std::string name, float t);
    engine::routine wait_disp_scene_co(std::string name, float t);
    engine::routine wait_anm_co(std::string name1, std::string name2, float t);

    // Sound routines: a section of a sound repeated; the music once the splash screen is gone.
    void loop_play(const std::string& name, float t1, float t2);
    engine::routine loop_play_co(std::string name, float t1, float t2);
    void spend_play();
    engine::routine spend_play_co();

    double stage_time() const;

private:
    friend struct stage_table;    // names each stage's start-up and resume
    friend class common_buttons;  // the title's and the shared buttons' rules

    engine::object& require(const std::string& name) const;
    itembox_object& box() const;
    common_object& part(const std::string& name) const;  // the scene-object component of a name
    map_object& map() const;
    // Raises the blocker, writes the note if any, waits t seconds, acts, lowers the blocker.
    engine::routine delayed_co(float t, std::function<void()> action, std::string note = {});
    void start_routine(engine::routine r);

    void register_objects();
    // Gives every scene object, the item box and the map of the stage this controller, and has
    // the item box's hidden card slots given their pictures.
    void hand_out_controller();
    bool resume();  // false when the handed-over save text does not fit this stage
    // Why the record cannot be restored into this stage; empty when it can.
    std::string unrestorable(const save_record& r) const;
    // Texts, tints and put-away objects that follow the flags: the save does not hold them.
    void resume_displays();
    void resume_stage2();
    void resume_stage3();
    void resume_stage4();
    void resume_stage5();
    // Tells the player after t seconds that the save cannot be continued; closing the message
    // begins a new game. The stored save stays as it is.
    void tell_save_refused(float t);
    void new_start();
    void new_start_title();
    void new_start_stage1();
    void new_start_stage2();
    void new_start_stage3();
    void new_start_stage4();
    void new_start_stage5();
    void new_start_stage6();
    void hide_all_scenes();
    void apply_text_language();
    void assign_pictures();
    void fit_screen();
    void closing_step();
    void set_mess_text(const std::string& text);
    void close_confirmation();
    void ask(const char* yes_button, const std::string& question);
    // The title's data deletion: asked first, then done and told; and the mark under START
    // that says whether it continues the save or begins a new game.
    void ask_delete();
    void delete_confirmed();
    void show_start_mode();
};

// The game's language for a system language name: 1 Japanese, 3 Chinese, 2 any other.
int language_for(const std::string& system_language);
// The stored language setting, when it is one of the three.
std::optional<int> stored_language(const engine::store& kv);

// The controller of the running stage, found as the platform finds it: by its object's name.
main_object& find_controller(engine::world& w);

}  // namespace game
