// The world: the loaded stage's object tree and the kept objects, stage time, the routine
// scheduler, input dispatch and stage loading. step() runs one frame: queued input, then due
// routines, then animators; a stage load requested during a frame happens at its end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/object.hpp"
#include "engine/registry.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/store.hpp"
#include "engine/world_snapshot.hpp"

namespace engine {

struct stage_paths {
    std::filesystem::path stages;  // folder of <stage>.json
    std::filesystem::path shared;  // folder of the shared pieces stages include
};

struct pointer_event {
    enum kind_t { press, move, release } kind;
    vec2 pixel;  // window pixels, y down, origin top-left
};

class world {
public:
    world(registry& reg, resources& res, device& dev, audio_backend& audio, store& kv, stage_paths paths);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    // Time. Stage time is seconds since the running stage was loaded.
    double stage_time() const { return stage_time_; }
    std::uint64_t frame() const { return frame_; }
    void step(double dt);
    // Headless runs count frames of exactly 1/fps seconds, so stage time never drifts.
    void set_fixed_rate(int fps) { fixed_rate_ = fps; }

    // Stages: a request made during a frame is carried out at the end of that frame.
    void request_stage(const std::string& name) { pending_stage_ = name; }
    // Loads at once; throws stage_error when the file is malformed.
    void load_stage(const std::string& name);
    const std::string& stage_name() const { return stage_name_; }
    // A run that studies one stage (the search of every order of taps) keeps a requested load
    // as a request and never carries it out: leaving the stage is where its study ends.
    void hold_stage_loads() { hold_stage_loads_ = true; }
    const std::optional<std::string>& requested_stage() const { return pending_stage_; }
    bool tearing_down() const { return tearing_down_; }

    // Objects: the stage's roots, then the kept ones, each depth first in child order.
    std::vector<object*> active_objects() const;
    object* find_active(std::string_view name) const;
    object* find_any(std::string_view name) const;
    // An object tree changed its shape: names are looked up afresh. Siblings put in another
    // order change only which of two objects of one name comes first.
    void objects_added() {
        names_ready_ = false;
        may_start();
    }
    // Something may have a component to start: an object shown or given a component.
    void may_start() { start_pending_ = true; }
    void siblings_reordered() { names_in_order_ = false; }
    const std::vector<std::unique_ptr<object>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<object>>& kept_roots() const { return kept_; }

    // Input. The backend or the play script queues pointer events; step() dispatches them.
    void queue_pointer(pointer_event e) { input_.push_back(e); }
    bool input_pending() const { return !input_.empty(); }
    // A press or a release waits: the app answers it at once. Movements alone wait for the
    // next frame, so a drag steps and draws at the frame rate however often the pointer reports.
    bool button_pending() const {
        return std::any_of(input_.begin(), input_.end(),
                           [](const pointer_event& e) { return e.kind != pointer_event::move; });
    }
    // Drops the pointer events not yet dispatched (taps on a splash screen reach nothing).
    void discard_input() {
        input_.clear();
        press_.reset();
    }
    void tap_at_pixel(vec2 pixel);
    vec2 pixel_to_world(vec2 pixel) const;
    vec2 world_to_pixel(vec2 world_pos) const;
    float pixels_per_unit() const;
    object* hit_test(vec2 world_pos) const;
    // Runs a tap on an object as if the finger hit it (the calls of its tap binding).
    void tap_object(object& o);

    // Audio sources.
    void play_audio(object& o);
    void stop_audio(object& o);
    bool audio_playing(const object& o) const;
    double audio_position(const object& o) const;
    void set_audio_position(object& o, double seconds);

    // Animators: play a state from its start on the object's animator.
    void play_animation(object& o, const std::string& state);

    // Routines.
    void adopt_routine(object& owner, routine r);
    std::size_t routine_count() const;
    void owner_deactivated();

    // The world at rest copied, and put back: none while a routine runs or input waits, or
    // when a component cannot copy itself. Putting back ends whatever runs now; it fails,
    // leaving the world as it is, when a stage has loaded since the copy.
    std::optional<world_snapshot> snapshot() const;
    bool restore(const world_snapshot& s);

    // Redraw bookkeeping: something visible changed since the last draw.
    bool needs_redraw() const { return changed_ || routine_count() > 0 || animating(); }
    void mark_changed() { changed_ = true; }
    void mark_drawn() { changed_ = false; }

    registry& reg() { return reg_; }
    resources& res() { return res_; }
    device& dev() { return dev_; }
    audio_backend& audio() { return audio_; }
    store& kv() { return kv_; }

    // The language whose face texts are drawn in ("ja", "en", "zh-tw"); the game sets it.
    const std::string& text_language() const { return text_language_; }
    void set_text_language(std::string lang) {
        text_language_ = std::move(lang);
        changed_ = true;
    }

private:
    void dispatch_input();
    void run_routines();
    void collect_cancelled();
    void step_animators();
    bool animating() const;
    void destroy_stage();
    void start_components();
    void resume(routine::handle h);
    bool owned_by_stage(const object& o) const;
    template <class F>
    void walk(F&& f, bool include_inactive) const;

    registry& reg_;
    resources& res_;
    device& dev_;
    audio_backend& audio_;
    store& kv_;
    stage_paths paths_;

    std::vector<std::unique_ptr<object>> roots_;
    std::vector<std::unique_ptr<object>> kept_;
    // Every object by name, depth first in child order, inactive ones too: the rules find
    // objects by name many times a frame, and a walk over every object each time was what
    // most of a frame's time went to.
    // Looked up by any string's view, so that a name written in the code costs no copy.
    struct name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const std::vector<object*>& named(std::string_view name) const;
    mutable std::unordered_map<std::string, std::vector<object*>, name_hash, std::equal_to<>> by_name_;
    mutable bool names_ready_ = false;
    mutable bool names_in_order_ = false;
    // Whether start_components has anything to look for: most frames nothing is shown anew,
    // and a walk over every object each frame would find nothing.
    bool start_pending_ = true;
    std::string stage_name_;
    std::uint64_t loads_ = 0;  // stage loads so far
    std::optional<std::string> pending_stage_;
    bool hold_stage_loads_ = false;
    bool tearing_down_ = false;

    double stage_time_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t stage_frames_ = 0;
    int fixed_rate_ = 0;

    std::vector<routine::handle> routines_;  // null entries are removed at the end of a frame
    bool collecting_ = false;
    std::vector<object*> animating_;

    std::deque<pointer_event> input_;
    struct press_state {
        vec2 start;
        vec2 last;
        object* target = nullptr;
        bool dragging = false;
    };
    std::optional<press_state> press_;

    bool changed_ = true;
    std::string text_language_ = "ja";
};

}  // namespace engine
