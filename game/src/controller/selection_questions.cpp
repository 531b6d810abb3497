/*
 * Collects the distinct icon names passed to note while a selection_questions object lives: the
 * latest one constructed is the listener, and heard returns its list, or an empty one without a
 * listener.
 */
#include "game/selection_questions.hpp"

#include <algorithm>

namespace game {
namespace {

selection_questions* listener = nullptr;

}  // namespace

selection_questions::selection_questions() { listener = this; }

selection_questions::~selection_questions() { listener = nullptr; }

void selection_questions::note(const std::string& icon) {
    if (!listener) return;
    auto& asked = listener->asked_;
    if (std::find(asked.begin(), asked.end(), icon) == asked.end()) asked.push_back(icon);
}

std::vector<std::string> selection_questions::heard() {
    return listener ? listener->asked_ : std::vector<std::string>{};
}

}  // namespace game
