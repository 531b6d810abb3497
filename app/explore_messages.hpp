// What the search and its workers hand each other, written out: length-prefixed strings, since a
// key or an action holds commas, newlines and anything a text may show.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "explore_graph.hpp"
#include "explore_members.hpp"
#include "explore_state.hpp"

namespace app {

void put(std::ostream& out, const std::string& s);
bool get(std::istream& in, std::string& s);
void put(std::ostream& out, const state_digest& d);
bool get(std::istream& in, state_digest& d);
void put(std::ostream& out, const std::vector<std::string>& list);
bool get(std::istream& in, std::vector<std::string>& list);

std::string write_outcomes(const std::vector<explore_outcome>& outcomes);
std::vector<explore_outcome> read_outcomes(const std::string& text);

std::string write_walk(const member_walk& walk);
member_walk read_walk(const std::string& text);

std::string write_actions(const member_actions& actions);
member_actions read_actions(const std::string& text);

}  // namespace app
