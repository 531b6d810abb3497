// Input: pointer events turned into taps and drags, hit-tested in world units.
#include "engine/world.hpp"

#include <cmath>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "tree_walk.hpp"

namespace engine {
namespace {

// A press that moves farther than this many pixels is a drag, never a tap.
constexpr float drag_threshold_pixels = 8;
// Half the width of the 9:16 play area in world units; beyond it lie the black bars.
constexpr float play_half_width = 270;
constexpr float screen_units_high = 960;
constexpr float play_half_height = screen_units_high / 2;

float half_width(pixel_size s) { return static_cast<float>(s.width) / 2.0f; }
float half_height(pixel_size s) { return static_cast<float>(s.height) / 2.0f; }

}  // namespace

float world::pixels_per_unit() const { return static_cast<float>(dev_.display_size().height) / screen_units_high; }

vec2 world::pixel_to_world(vec2 pixel) const {
    auto size = dev_.display_size();
    float ppu = pixels_per_unit();
    return {(pixel.x - half_width(size)) / ppu, (half_height(size) - pixel.y) / ppu};
}

vec2 world::world_to_pixel(vec2 p) const {
    auto size = dev_.display_size();
    float ppu = pixels_per_unit();
    return {half_width(size) + p.x * ppu, half_height(size) - p.y * ppu};
}

object* world::hit_test(vec2 p) const {
    // Only what lies on screen catches a tap: a point beyond any edge hits nothing, so objects
    // parked off screen (the enlarged view's close control, spare icons) never take one.
    if (std::fabs(p.x) > play_half_width || std::fabs(p.y) > play_half_height) return nullptr;
    object* hit = nullptr;
    walk(
        [&](object& o) {
            if (!o.image() || !o.image()->catches_taps) return;
            vec3 c = o.world_position();
            vec3 s = o.world_scale();
            float hw = std::fabs(o.size().x * s.x) / 2, hh = std::fabs(o.size().y * s.y) / 2;
            if (p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh) hit = &o;  // later = above
        },
        false);
    return hit;
}

// Only queues the two events; the tap happens when dispatch_input next drains the queue.
void world::tap_at_pixel(vec2 pixel) {
    queue_pointer({pointer_event::press, pixel});
    queue_pointer({pointer_event::release, pixel});
}

void world::dispatch_input() {
    while (!input_.empty()) {
        auto e = input_.front();
        input_.pop_front();
        switch (e.kind) {
            case pointer_event::press:
                // The object under the press stays the target for the whole gesture, even after
                // the pointer leaves it.
                press_ = press_state{e.pixel, e.pixel, hit_test(pixel_to_world(e.pixel)), false};
                break;
            case pointer_event::move: {
                if (!press_) break;
                float tx = e.pixel.x - press_->start.x, ty = e.pixel.y - press_->start.y;
                // The flag stays set, so moving back to the start cannot make it a tap again. An
                // offset of (6, 5) is about 7.8 and no drag; (6, 6) is about 8.5 and is one.
                if (!press_->dragging && std::hypot(tx, ty) > drag_threshold_pixels) press_->dragging = true;
                if (press_->dragging && press_->target) {
                    // The delta is in pixels with y turned upward. Since last moves only while
                    // dragging, the first delta includes the distance covered before the threshold
                    // was passed.
                    vec2 delta{e.pixel.x - press_->last.x, press_->last.y - e.pixel.y};
                    press_->last = e.pixel;
                    for (auto& c : press_->target->components())
                        if (c->handles_drag()) c->on_drag(delta);
                }
                break;
            }
            case pointer_event::release: {
                if (!press_) break;
                auto pressed = *press_;
                // The press is copied and cleared first, so the gesture is over whatever the
                // tapped operations do.
                press_.reset();
                if (pressed.dragging || !pressed.target) break;
                // Releasing over a different object cancels the tap.
                if (hit_test(pixel_to_world(e.pixel)) == pressed.target) tap_object(*pressed.target);
                break;
            }
        }
        // Routines cancelled by this event are collected before the next one is handled.
        collect_cancelled();
        if (pending_stage_) {
            // Taps after a stage change was asked for belong to a stage that is going away.
            input_.clear();
            press_.reset();
        }
    }
}

// Runs the object's calls in order; the first failure is logged and skips the rest, and standard
// exceptions do not reach the input loop.
void world::tap_object(object& o) {
    for (auto& c : o.tap_calls()) {
        try {
            auto* op = reg_.find_operation(c.op);
            if (!op) throw missing_object("operation " + c.op);
            object* target = nullptr;
            if (!c.target.empty()) {
                // Hidden objects are searched too, so a tap can act on one that is not showing
                // yet.
                target = find_any(c.target);
            } else {
                auto* type = reg_.find_component(op->component_name);
                // The tapped object's own component takes precedence over the default host,
                // matching the check made in load_stage.
                if (type && type->find(o)) target = &o;
                else if (type) target = find_any(type->default_host);
            }
            auto* type = reg_.find_component(op->component_name);
            component* comp = target && type ? type->find(*target) : nullptr;
            if (!comp) throw missing_object(op->component_name + " for " + c.op + " tapped on " + o.name());
            op->invoke(*comp, c.arg);
        } catch (const missing_object& e) {
            log_line(e.what());
            break;
        } catch (const std::exception& e) {
            log_line(std::string("tap on ") + o.name() + " failed: " + e.what());
            break;
        }
    }
}

}  // namespace engine
