// Tests of the save store: values survive a flush and a restart, damaged files are kept aside,
// and a process killed in the middle of saving never leaves a torn or missing save behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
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
        folder_ = fs::temp_directory_path() /
                  ("hopebox_store_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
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

TEST_F(store_test, a_failed_flush_throws_and_leaves_the_old_file_whole) {
    engine::store s(file_);
    s.set("stage", "old");
    s.flush();
    const std::string before = read_bytes(file_);

    // A folder where the temporary file should go makes the write fail, even for root.
    fs::path temp = fs::path(file_) += ".tmp";
    fs::create_directory(temp);
    s.set("stage", "new");
    try {
        s.flush();
        FAIL() << "flush should have thrown";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(temp.string()), std::string::npos) << what;
        EXPECT_NE(what.find(std::strerror(EISDIR)), std::string::npos) << what;
    }
    EXPECT_TRUE(s.unflushed());
    EXPECT_EQ(read_bytes(file_), before);

    // Once the disk takes it again, the same store saves.
    fs::remove(temp);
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

TEST_F(store_test, a_file_it_cannot_read_is_an_error_not_damage) {
    // Unreadable is not the same as damaged: nothing may be moved aside or replaced.
    fs::create_directory(file_);
    EXPECT_THROW(engine::store s(file_), std::runtime_error);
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
    };
    const fs::path aside = fs::path(file_) += ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log().clear();
        write_bytes(aside, "an older damaged file");
        write_bytes(file_, c.content);

        engine::store s(file_);
        EXPECT_FALSE(s.has("stage"));
        EXPECT_FALSE(fs::exists(file_));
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
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status "
                                                                         << status;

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
