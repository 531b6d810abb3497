// Tests of the save store: values survive a flush and a restart, damaged files are kept aside,
// and a process killed in the middle of saving never leaves a torn or missing save behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/store.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder per test, and the log captured in memory for the damage checks.
class store_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        folder_ =
            fs::temp_directory_path() / ("hopebox_store_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
        fs::create_directories(folder_);
        file_ = folder_ / "save.json";
        engine::log().clear();
        engine::log().keep_in_memory(true);
    }
    void TearDown() override {
        engine::log().keep_in_memory(false);
        engine::log().clear();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(store_test, values_survive_a_flush_and_a_new_store) {
    // A folder that does not exist yet: the first save of a fresh install creates it.
    fs::path file = folder_ / "prefs" / "deeper" / "save.json";
    const std::string awkward = "line\nbreak \"quoted\" \\ back\tslash \xe6\x97\xa5\xe6\x9c\xac";
    {
        engine::store s(file);
        EXPECT_FALSE(s.unflushed());
        s.set("stage", "3");
        s.set("stage", "4");  // the later value wins
        s.set("empty", "");
        s.set("awkward", awkward);
        s.set("", "empty key");
        EXPECT_TRUE(s.unflushed());
        s.flush();
        EXPECT_FALSE(s.unflushed());
    }
    engine::store again(file);
    EXPECT_FALSE(again.unflushed());
    EXPECT_EQ(again.get("stage"), "4");
    EXPECT_EQ(again.get("empty"), "");
    EXPECT_TRUE(again.has("empty"));
    EXPECT_EQ(again.get("awkward"), awkward);
    EXPECT_EQ(again.get(""), "empty key");
    EXPECT_EQ(again.get("missing"), std::nullopt);
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(store_test, del_removes_a_key_in_memory_and_on_disk) {
    engine::store s(file_);
    s.set("a", "1");
    s.set("b", "2");
    s.flush();
    s.del("a");
    EXPECT_TRUE(s.unflushed());
    EXPECT_FALSE(s.has("a"));
    EXPECT_EQ(s.get("a"), std::nullopt);
    EXPECT_TRUE(s.has("b"));
    s.del("never there");  // harmless
    s.flush();

    engine::store again(file_);
    EXPECT_FALSE(again.has("a"));
    EXPECT_EQ(again.get("b"), "2");
}

TEST_F(store_test, an_unflushed_value_is_not_on_disk) {
    {
        engine::store s(file_);
        s.set("kept", "yes");
        s.flush();
        s.set("kept", "changed");
        s.set("late", "never saved");
        s.del("kept");
        s.set("kept", "changed again");
    }  // dropped without a flush
    engine::store again(file_);
    EXPECT_EQ(again.get("kept"), "yes");
    EXPECT_FALSE(again.has("late"));
}

// Every write into a file fails from here on, as on a full disk, until the limit is lifted.
class full_disk {
public:
    full_disk() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = {0, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~full_disk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }

private:
    struct rlimit old_ {};
    sighandler_t old_handler_ = nullptr;
};

TEST_F(store_test, a_failed_flush_throws_and_leaves_the_old_file_whole) {
    engine::store s(file_);
    s.set("stage", "old");
    s.flush();
    const std::string before = read_bytes(file_);

    s.set("stage", "new");
    {
        full_disk full;
        try {
            s.flush();
            FAIL() << "flush should have thrown";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file_.string() + ".tmp"), std::string::npos) << what;
            EXPECT_NE(what.find(std::strerror(EFBIG)), std::string::npos) << what;
        }
    }
    EXPECT_TRUE(s.unflushed());
    EXPECT_EQ(read_bytes(file_), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "a temporary file stayed";

    // Once the disk takes it again, the same store saves.
    s.flush();
    EXPECT_FALSE(s.unflushed());
    EXPECT_EQ(engine::store(file_).get("stage"), "new");
}

TEST_F(store_test, a_folder_it_cannot_create_is_an_error_naming_it) {
    write_bytes(folder_ / "plain", "a file, not a folder");
    engine::store s(folder_ / "plain" / "save.json");
    s.set("a", "1");
    try {
        s.flush();
        FAIL() << "flush should have thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((folder_ / "plain").string()), std::string::npos) << e.what();
    }
}

TEST_F(store_test, a_file_it_cannot_read_is_left_alone_not_treated_as_damage) {
    // Unreadable is not the same as damaged: nothing may be moved aside or replaced, but the
    // game still starts, with one line saying why nothing was read.
    fs::create_directory(file_);
    engine::store s(file_);
    EXPECT_FALSE(s.has("stage"));
    ASSERT_EQ(engine::log().lines().size(), 1u);
    EXPECT_NE(engine::log().lines()[0].find(file_.string()), std::string::npos) << engine::log().lines()[0];
    s.set("stage", "1");
    EXPECT_THROW(s.flush(), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".damaged"));
}

TEST_F(store_test, a_damaged_file_is_kept_aside_logged_and_the_store_starts_empty) {
    struct damage {
        const char* name;
        std::string content;
    };
    const damage cases[] = {
        {"empty file", ""},
        {"cut short", R"({"stage": "3", "sav)"},
        {"garbage after the object", R"({"stage": "3"} trailing)"},
        {"binary noise", std::string("\x00\x01\xfe\xff", 4)},
        {"invalid utf-8 in a value", "{\"stage\": \"\xff\xfe\"}"},
        {"an array", R"(["stage", "3"])"},
        {"a bare string", R"("stage")"},
        {"a number value", R"({"stage": "3", "count": 4})"},
        {"a null value", R"({"stage": null})"},
        {"a nested object", R"({"stage": {"n": "3"}})"},
        {"a bool value", R"({"stage": true})"},
        {"a number too large to hold", "1e999"},
        {"a value too large to hold", R"({"lang_data":"2","x":1e400})"},
    };
    const fs::path first_aside = fs::path(file_) += ".damaged";
    const fs::path aside = fs::path(file_) += ".damaged-2";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log().clear();
        fs::remove(aside);
        write_bytes(first_aside, "an older damaged file");
        write_bytes(file_, c.content);

        engine::store s(file_);
        EXPECT_FALSE(s.has("stage"));
        EXPECT_FALSE(s.has("lang_data"));
        EXPECT_FALSE(fs::exists(file_));
        // The file kept aside before stays as it was; this one goes beside it.
        EXPECT_EQ(read_bytes(first_aside), "an older damaged file");
        EXPECT_EQ(read_bytes(aside), c.content);

        ASSERT_EQ(engine::log().lines().size(), 1u);
        const std::string& line = engine::log().lines()[0];
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;

        // The first save after the damage writes only what the new run set, and leaves the
        // damaged copy where it is.
        s.set("fresh", "1");
        s.flush();
        EXPECT_EQ(nlohmann::json::parse(read_bytes(file_)), nlohmann::json({{"fresh", "1"}}));
        EXPECT_EQ(read_bytes(aside), c.content);
    }
}

TEST_F(store_test, what_is_no_regular_file_of_a_sane_size_is_set_aside_unread) {
    struct odd_file {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const odd_file cases[] = {
        // Opening a pipe to read would wait for a writer for ever.
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        // Reading /dev/zero never ends, and its bytes would fill the memory.
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file far larger than any store",
         [](const fs::path& p) {
             write_bytes(p, "{");
             fs::resize_file(p, static_cast<std::uintmax_t>(engine::store::max_file_bytes) + 1);
         }},
    };
    const fs::path aside = fs::path(file_) += ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log().clear();
        fs::remove(aside);
        fs::remove(file_);
        c.make(file_);
        const auto type = fs::symlink_status(file_).type();

        engine::store s(file_);
        EXPECT_FALSE(s.has("stage"));
        ASSERT_EQ(engine::log().lines().size(), 1u);
        EXPECT_NE(engine::log().lines()[0].find(aside.string()), std::string::npos) << engine::log().lines()[0];
        // The thing itself is what goes aside (a link stays a link); the game then saves anew.
        EXPECT_EQ(fs::symlink_status(aside).type(), type);
        s.set("stage", "1");
        s.flush();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
        EXPECT_EQ(engine::store(file_).get("stage"), "1");
    }
}

TEST_F(store_test, a_save_never_writes_through_a_link_planted_beside_the_store) {
    const fs::path victim = folder_ / "victim.txt";
    write_bytes(victim, "not the game's");
    // The old fixed temporary name, and one of the names saves use, both links to the victim.
    fs::create_symlink(victim, fs::path(file_) += ".tmp");
    fs::create_symlink(victim, fs::path(file_) += ".tmp-Ab12Cd");
    write_bytes(fs::path(file_) += ".tmp-Zz99Yy", "left by a save that was killed");

    engine::store s(file_);
    // Left-overs of killed saves are cleared at start, links removed without following them.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(file_) += ".tmp-Ab12Cd")));
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".tmp-Zz99Yy"));
    for (int i = 0; i < 3; ++i) {
        s.set("stage", std::to_string(i));
        s.flush();
    }
    EXPECT_EQ(read_bytes(victim), "not the game's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
    EXPECT_EQ(engine::store(file_).get("stage"), "2");
}

TEST_F(store_test, a_sound_file_is_not_mistaken_for_damage) {
    write_bytes(file_, "  {\n \"stage\" : \"5\", \"name\": \"\xe3\x81\x82\" }\n");
    engine::store s(file_);
    EXPECT_EQ(s.get("stage"), "5");
    EXPECT_EQ(s.get("name"), "\xe3\x81\x82");
    EXPECT_FALSE(s.unflushed());
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".damaged"));
    EXPECT_TRUE(engine::log().lines().empty());
}

// The child saves in a tight loop until it is killed; it never returns into the test runner.
[[noreturn]] void keep_saving(const fs::path& file, int ready_fd, const std::string& a, const std::string& b) {
    try {
        engine::store s(file);
        long counter = 0;
        if (auto last = s.get("counter")) counter = std::stol(*last) + 1;
        for (bool told = false;; ++counter) {
            // The counter's parity says which of the two values belongs with it, so a file mixed
            // from two different saves shows up too.
            s.set("save_data", counter % 2 == 0 ? a : b);
            s.set("counter", std::to_string(counter));
            s.flush();
            if (!told) {
                char byte = 1;
                if (::write(ready_fd, &byte, 1) != 1) ::_exit(3);
                ::close(ready_fd);
                told = true;
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST_F(store_test, a_save_killed_at_any_moment_leaves_one_whole_value) {
    const std::string a(200 * 1024, 'a');
    const std::string b(200 * 1024, 'b');
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, 20000);

    long last_counter = -1;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            keep_saving(file_, ready[1], a, b);
        }
        ::close(ready[1]);
        char byte = 0;
        ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);

        // Spread the kills: some land right after the first save, most in later ones.
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the child died before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status " << status;

        engine::store after(file_);
        EXPECT_FALSE(fs::exists(fs::path(file_) += ".damaged"));
        auto value = after.get("save_data");
        auto counter_text = after.get("counter");
        ASSERT_TRUE(value.has_value());
        ASSERT_TRUE(counter_text.has_value());
        const long counter = std::stol(*counter_text);
        ASSERT_TRUE(*value == a || *value == b) << "torn value of " << value->size() << " bytes";
        EXPECT_EQ(*value, counter % 2 == 0 ? a : b) << "value and counter come from different saves";
        // Each child goes on from the last save, so saves are never lost between rounds.
        EXPECT_GT(counter, last_counter);
        last_counter = counter;
    }
}

}  // namespace
