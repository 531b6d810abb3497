// The kill test: a child plays stage 1 and keeps saving through the game's own save, each save
// different from the last, until it is killed at a random moment. After every kill the store
// must hold the last save the child finished or the one it was writing, whole, with nothing
// set aside as damaged; and the next child's start must continue that save (or, before any
// save was ever finished, start afresh).
// usage: kill_test KILLS [SEED]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "game/main_object.hpp"
#include "game/save_text.hpp"
#include "headless_game.hpp"

namespace {

namespace fs = std::filesystem;

// The flag slot that numbers the saves; stage 1 leaves the last slots unused.
constexpr std::size_t counter_slot = 199;

// What a child reports through its pipe: how it started, then the number of each save done.
void report(int fd, const std::string& line) {
    std::string l = line + "\n";
    if (::write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) ::_exit(3);
}

[[noreturn]] void keep_saving(const fs::path& store_file, int fd) {
    try {
        robustness::headless_game g(HOPEBOX_STAGES, HOPEBOX_SHARED_STAGES, store_file);
        g.kept = {};
        g.w.load_stage("scenes00_01");
        g.step(20);
        // START, as the player taps it: the saved game continues, or a new one begins.
        const bool continued = g.kv.has("save_data");
        game::find_controller(g.w).data_load();
        g.step(20);
        auto& c = game::find_controller(g.w);
        int counter = c.ev_f[counter_slot];
        report(fd, std::string(continued ? "continued " : "fresh ") + g.w.stage_name() + " " + std::to_string(counter));
        for (;;) {
            ++counter;
            c.ev_f[counter_slot] = counter;
            c.disp_scene(counter % 2 ? "g0101sc_bed" : "g0104sc_hopebox");
            c.data_save();
            report(fd, std::to_string(counter));
            g.step(1);
        }
    } catch (const std::exception& e) {
        std::cerr << "kill_test child: " << e.what() << "\n";
        ::_exit(2);
    }
}

// The save counter of the stored save text, -1 when nothing is stored; "" in `fault` when sound.
int stored_counter(const fs::path& store_file, std::string& fault) {
    engine::log().clear();
    engine::store kv(store_file);
    for (auto& l : engine::log().lines()) fault += l;
    for (auto& e : fs::directory_iterator(store_file.parent_path()))
        if (e.path().filename().string().find("damaged") != std::string::npos)
            fault += "set aside: " + e.path().string();
    auto text = kv.get("save_data");
    if (!text) return -1;
    std::string why;
    auto record = game::read_save_text(*text, why);
    if (!record) {
        fault += "stored save text is no save: " + why;
        return -1;
    }
    return record->flags[counter_slot];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kill_test KILLS [SEED]\n";
        return 2;
    }
    const int kills = std::stoi(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, 60000);
    engine::log().keep_in_memory(true);

    const fs::path folder = robustness::scratch_folder("kill-test");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path store_file = folder / "hopebox-store.json";

    int faults = 0, continued = 0, fresh = 0;
    long saves = 0;
    int last_stored = -1;
    for (int round = 0; round < kills; ++round) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return 2;
        pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(pipe_fds[0]);
            keep_saving(store_file, pipe_fds[1]);
        }
        ::close(pipe_fds[1]);
        FILE* from_child = ::fdopen(pipe_fds[0], "r");
        char line[256];
        std::string start = std::fgets(line, sizeof line, from_child) ? line : "";
        // Most kills land in the middle of the saving, some at its very first save.
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int last_done = -1;
        while (std::fgets(line, sizeof line, from_child)) {
            last_done = std::atoi(line);
            ++saves;
        }
        std::fclose(from_child);

        std::string fault;
        // The start: the save stored before this child must be the one it continued.
        const std::string expected_start =
            last_stored < 0 ? "fresh scenes01_01 0\n" : "continued scenes01_01 " + std::to_string(last_stored) + "\n";
        if (start != expected_start) fault += "started \"" + start + "\", not \"" + expected_start + "\"; ";
        if (!WIFSIGNALED(status)) fault += "the child ended by itself, status " + std::to_string(status) + "; ";
        const int stored = stored_counter(store_file, fault);
        // The last finished save, or the next one whose rename came before the kill.
        const int finished = last_done >= 0 ? last_done : last_stored;
        if (stored != finished && stored != finished + 1)
            fault += "stored save " + std::to_string(stored) + ", the child had finished " + std::to_string(finished);
        if (!fault.empty()) {
            ++faults;
            std::cout << "kill_test: kill " << round << ": " << fault << "\n";
        }
        (start.rfind("continued", 0) == 0 ? continued : fresh) += 1;
        last_stored = stored;
    }
    fs::remove_all(folder);
    std::cout << "kill_test: seed " << seed << ", " << kills << " kills during " << saves << " saves; " << continued
              << " starts continued, " << fresh << " started afresh; "
              << (faults ? std::to_string(faults) + " kills left a fault" : "the store was whole after every kill")
              << "\n";
    return faults ? 1 : 0;
}
