// A function run in a forked copy of this process, its text handed back through a pipe: the
// copy may change the game as it likes, and this process's game stays as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

// The text the function returned, or nothing when the copy died before it returned (a crash,
// an exception). The copy never returns from the call: it ends without running destructors.
std::optional<std::string> fork_call(const std::function<std::string()>& fn);

}  // namespace app
