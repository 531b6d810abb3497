// The icons asked about, "is this the selected one?", while a listener is set: by the stage's
// rules, and by the item box, whose tapped icon combines with its partner when that is the one
// selected and opens the enlarged view when it is still selected. A tap that asked about no
// icon does the same whatever is selected, and one that asked about some icons does the same
// for every other: the search of every order of taps learns from it which selections it must
// try a tap with.
#pragma once

#include <string>
#include <vector>

namespace game {

class selection_questions {
public:
    // Listens from now until destroyed; listeners do not nest.
    selection_questions();
    ~selection_questions();
    selection_questions(const selection_questions&) = delete;
    selection_questions& operator=(const selection_questions&) = delete;

    const std::vector<std::string>& asked() const { return asked_; }
    // Called by each question; remembered only while a listener is set.
    static void note(const std::string& icon);
    // What the listener set now has heard; nothing without one.
    static std::vector<std::string> heard();

private:
    std::vector<std::string> asked_;
};

}  // namespace game
