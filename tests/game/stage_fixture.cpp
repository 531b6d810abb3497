/*
 * Puts the kept fields in place before the load, so the stage starts from them, and then drives it
 * through taps that wait for the screen. A failed check in select ends just that helper; its
 * caller runs on.
 */
#include "stage_fixture.hpp"

#include "game/stages.hpp"

namespace test {

void stage_fixture::start(const stage_start& s) {
    f.kept().lang = s.language;
    f.kept().pr_fs = s.progress;
    f.kept().s6_c = s.s6_c;
    f.load(game::stage_file_name(s.stage), s.stage);
    f.run(0.5);
}

std::string stage_fixture::text_of(const std::string& name) { return f.obj(name).first_text_object()->text()->text; }

void stage_fixture::taps(const std::string& name, int n) {
    for (int i = 0; i < n; ++i) tap(name);
}

void stage_fixture::pick(const std::string& icon) {
    f.run(0.6);
    tap(icon);
}

void stage_fixture::select(const std::string& icon) {
    pick(icon);
    ASSERT_EQ(box().i_select, icon);
}

}  // namespace test
