// The command line: what each setting takes and refuses, the help that lists them all as the
// README does, and the one move of a save folder that earlier versions kept a level deeper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.hpp"
#include "settings.hpp"
#include "store_folder.hpp"

namespace {

TEST(command_line, values_the_game_cannot_mean_are_refused_with_the_setting_named) {
    // The first word of each row is the setting its message must name. Some rows hold a bad value,
    // others lack a value or a companion setting. "2x" checks that the whole word must be a
    // number, as a lenient parser would stop at 2. "nan" needs its own row because it compares
    // false with both ends of a range.
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"},
        {"--progress", "-5"},
        {"--progress", "13"},
        {"--progress", "2x"},
        {"--splash", "nan"},
        {"--splash", "inf"},
        {"--splash", "-1"},
        {"--splash", "61"},
        {"--stage", "7"},
        {"--display", "0x5"},
        {"--platform", "amiga"},
        {"--data-dir"},
        {"--headless"},
        {"--script", "a.play"},
        {"--explore-budget", "0"},
        {"--explore-budget", "9"},
        {"--explore-seconds", "0"},
        {"--explore-seconds", "nan"},
        {"--explore", "--headless", "--script", "a.play"},
    };
    for (auto& args : refused) {
        try {
            app::parse_settings(args);
            // Reports the row and lets the loop go on, so one run shows every setting that was
            // wrongly taken.
            ADD_FAILURE() << args[0] << " was taken";
        } catch (const app::usage_error& e) {
            EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
            // The message has to stay on one line, whatever the setting.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
    // 12 is the highest progress taken, as 13 is refused above. The help flag does not discard the
    // settings read before it.
    auto s = app::parse_settings({"--progress", "12", "--splash", "0.5", "--platform", "ios", "-h"});
    EXPECT_EQ(s.progress, 12);
    EXPECT_DOUBLE_EQ(s.splash_seconds, 0.5);
    EXPECT_EQ(s.what, app::request::help);
}

TEST(command_line, help_and_readme_list_every_setting_with_its_meaning) {
    // The README stands beside the data folder: a data path of /x/data gives /x/README.md.
    const std::string readme = test::file_text(std::filesystem::path(HOPEBOX_SOURCE_DATA).parent_path() / "README.md");
    const std::string help = app::help_text();
    for (auto& d : app::setting_docs()) {
        // A flag that takes no value has a null one, which must not reach std::string. With a
        // value the two are joined by one space, in the help as in the README.
        std::string shown = std::string(d.flag) + (d.value ? std::string(" ") + d.value : "");
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
        EXPECT_NE(help.find(d.meaning), std::string::npos) << d.meaning;
        // The row is matched to the letter, so padding the README's table columns with extra
        // spaces breaks this test, as does rewording a meaning in one place only.
        std::string row = "| `" + shown + "` | " + d.meaning + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "README lacks the row " << row;
    }
}

struct scratch {
    // The seed can be the same from run to run, so the name alone does not promise a fresh folder;
    // the constructor clears whatever an interrupted run left there.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("hopebox-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    scratch() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "hopebox");
    }
    ~scratch() { std::filesystem::remove_all(dir); }
    void write(const std::filesystem::path& rel, const std::string& text) const {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    std::string read(const std::filesystem::path& rel) const { return test::file_text(dir / rel); }
};

// Both halves run under one test name and so use the same path. The inner blocks matter: the first
// scratch must be destroyed before the second is built.
TEST(store_folder, an_old_store_moves_up_and_never_replaces_a_newer_one) {
    {
        scratch s;
        s.write("hopebox/hopebox-store.json", "old");
        s.write("hopebox/screenshots/hopebox-1.png", "shot");
        EXPECT_NE(app::move_old_store_folder(s.dir).find("moved 2"), std::string::npos);
        EXPECT_EQ(s.read("hopebox-store.json"), "old");
        EXPECT_EQ(s.read("screenshots/hopebox-1.png"), "shot");
        EXPECT_FALSE(std::filesystem::exists(s.dir / "hopebox"));
        EXPECT_EQ(app::move_old_store_folder(s.dir), "");  // once only
    }
    {
        scratch s;
        s.write("hopebox/hopebox-store.json", "old");
        s.write("hopebox-store.json", "new");
        // When both places hold a store, the one higher up wins and the old file stays where it
        // was, so neither text is lost.
        EXPECT_NE(app::move_old_store_folder(s.dir).find("left 1"), std::string::npos);
        EXPECT_EQ(s.read("hopebox-store.json"), "new");
        EXPECT_EQ(s.read("hopebox/hopebox-store.json"), "old");
    }
}

}  // namespace
