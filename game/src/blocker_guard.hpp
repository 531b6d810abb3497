// Holds the input blocker raised for one waiting routine and lowers it exactly once: when the
// routine says so, or when the routine is destroyed early (its owner hidden).
#pragma once

namespace game {

class main_object;

class blocker_guard {
public:
    explicit blocker_guard(main_object& controller);
    ~blocker_guard();
    blocker_guard(const blocker_guard&) = delete;
    blocker_guard& operator=(const blocker_guard&) = delete;

    void lower();

private:
    main_object* controller_;
};

}  // namespace game
