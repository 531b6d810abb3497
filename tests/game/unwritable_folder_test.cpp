// A save folder that takes no writes (read-only, full, or a file where the folder should be):
// the title still starts with its START, the language and review flag live on for the run,
// and a SAVE that cannot be written says so in the player's language and keeps the last good
// save. Each case runs in a child process, so the fault it sets up ends with it.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "fixture.hpp"

namespace {

namespace fs = std::filesystem;
using test::game_fixture;

enum class fault { read_only, full, file_in_the_way };

const char* fault_name(fault k) {
    switch (k) {
        case fault::read_only: return "a read-only folder";
        case fault::full: return "a full disk";
        case fault::file_in_the_way: return "a file where the folder should be";
    }
    return "";
}

void apply(fault k, const fs::path& folder) {
    switch (k) {
        case fault::read_only:
            // Root writes anywhere, so the rest of this child runs as nobody, who owns the folder
            // and can open it up again at the end.
            if (::geteuid() == 0 && (::chown(folder.c_str(), 65534, 65534) != 0 || ::setgroups(0, nullptr) != 0 ||
                                     ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                ::_exit(3);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            break;
        case fault::full: {
            // No byte more fits: every write into a file fails as on a full disk.
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit none {
                0, 0
            };
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(3);
            break;
        }
        case fault::file_in_the_way:
            fs::remove_all(folder);
            std::ofstream(folder) << "not a folder";
            break;
    }
}

// Runs `check` in a child whose save folder has the fault, after `before` prepared the game
// while the folder still took writes; the child's failures fail the test.
void in_faulty_folder(fault k, const std::function<void(game_fixture&)>& before,
                      const std::function<void(game_fixture&)>& check) {
    SCOPED_TRACE(fault_name(k));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            game_fixture f;
            before(f);
            apply(k, f.kv().file().parent_path());
            check(f);
            // Back to writable, so the fixture can clear its folder.
            std::error_code ec;
            if (k == fault::read_only) fs::permissions(f.kv().file().parent_path(), fs::perms::owner_all, ec);
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

const fault every_fault[] = {fault::read_only, fault::full, fault::file_in_the_way};

TEST(unwritable_folder, the_first_start_shows_the_title_and_keeps_the_language_for_the_run) {
    for (auto k : every_fault) {
        in_faulty_folder(
            k, [](game_fixture& f) { f.dev().language = "ChineseTraditional"; },
            [](game_fixture& f) {
                f.load("scenes00_01", 0);
                f.settle();
                EXPECT_EQ(f.controller().disp_s_name, "g0000sc_opening");
                EXPECT_TRUE(f.obj("g0000it_start").active_in_hierarchy());
                EXPECT_EQ(f.kept().lang, 3);
                EXPECT_EQ(f.kv().get("lang_data"), "3");
                EXPECT_TRUE(f.logged("保存できない "));
                EXPECT_FALSE(fs::exists(f.kv().file()));
                // The review flag, too, lives on in memory.
                f.controller().rev_save("1");
                EXPECT_EQ(f.controller().rev_load(), "1");
                // The language chosen on the title holds for the stages of this run.
                f.tap_when_ready("g0000it_yajirusi_english");
                EXPECT_EQ(f.kv().get("lang_data"), "2");
                f.tap_when_ready("g0000it_start");
                f.settle();
                EXPECT_EQ(f.w().stage_name(), "scenes01_01");
                EXPECT_EQ(f.kept().lang, 2);
            });
    }
}

TEST(unwritable_folder, a_save_that_cannot_be_written_says_so_and_keeps_the_last_good_save) {
    struct told {
        int lang;
        const char* message;
    };
    const told languages[] = {
        {1, " データを保存できませんでした。"}, {2, " The data could not be saved."}, {3, " 資料無法儲存。"}};
    std::string on_disk;
    for (auto k : every_fault) {
        for (auto t : languages) {
            SCOPED_TRACE(t.lang);
            in_faulty_folder(
                k,
                [&](game_fixture& f) {
                    f.kv().set("lang_data", std::to_string(t.lang));
                    f.kv().set("save_data", "the last good save");
                    f.kv().flush();
                    on_disk = test::file_text(f.kv().file());
                    // Readable to the child that gives up root.
                    fs::permissions(f.kv().file(), fs::perms::others_read, fs::perm_options::add);
                },
                [&](game_fixture& f) {
                    const bool folder_kept = fs::is_directory(f.kv().file().parent_path());
                    f.kept().lang = t.lang;
                    f.load("scenes01_01", 1);
                    f.tap_when_ready("g0000et_saveicon");
                    f.tap_when_ready("g0000et_yajirusi_yes_save");
                    f.settle();
                    EXPECT_TRUE(f.obj("g0000et_mess").active_self());
                    EXPECT_EQ(f.message(), t.message);
                    EXPECT_FALSE(f.logged("保存 1,"));
                    EXPECT_TRUE(f.logged("保存できない "));
                    // What a continue finds is still the last good save, and the disk holds it.
                    EXPECT_EQ(f.kv().get("save_data"), "the last good save");
                    if (folder_kept) {
                        EXPECT_EQ(test::file_text(f.kv().file()), on_disk);
                    }
                    // The window closes with a tap, and play goes on.
                    f.tap_when_ready("g0000et_mess");
                    EXPECT_FALSE(f.obj("g0000et_mess").active_self());
                });
        }
    }
}

}  // namespace
