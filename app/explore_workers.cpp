/*
 * Runs helper processes that are fresh starts of the running program, and talks with each over two
 * pipes, one for jobs and one for answers. The constructor rebuilds the argument list, marks the
 * environment and spawns; ask sends a job and blocks until its answer comes; the destructor closes
 * the pipes and collects the process. A message is an eight-byte length and then that many bytes,
 * so both ends must stay in step.
 */
#include "explore_workers.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace app {
namespace {

constexpr const char* worker_variable = "HOPEBOX_EXPLORE_WORKER";

// A pipe may take only part of the data at once, so each round goes on where the last write
// stopped; a call broken off by a signal is tried again.
bool write_all(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        auto n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool read_all(int fd, char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        auto n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the pipe, so a message cut short counts as failed.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// This process's own arguments, read back whole, so that a worker starts as this process did.
std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    // A zero byte ends each argument; "a", an empty one and "b" come back as three.
    for (std::size_t start = 0; start < all.size();) {
        auto end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

bool explore_worker_mode() { return std::getenv(worker_variable) != nullptr; }

bool write_message(int fd, const std::string& text) {
    std::uint64_t size = text.size();
    return write_all(fd, reinterpret_cast<const char*>(&size), sizeof size) && write_all(fd, text.data(), text.size());
}

std::optional<std::string> read_message(int fd) {
    std::uint64_t size = 0;
    if (!read_all(fd, reinterpret_cast<char*>(&size), sizeof size)) return std::nullopt;
    std::string text(size, '\0');
    if (!read_all(fd, text.data(), text.size())) return std::nullopt;
    return text;
}

explore_worker::explore_worker() {
    auto args = own_arguments();
    if (args.empty()) throw std::runtime_error("cannot read the search's own arguments to start a worker");
    // The pointers lead into args, mark and environ, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string mark = std::string(worker_variable) + "=1";
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(mark.data());
    envp.push_back(nullptr);

    int jobs[2], answers[2];
    if (pipe2(jobs, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    if (pipe2(answers, O_CLOEXEC) != 0) {
        close(jobs[0]);
        close(jobs[1]);
        throw std::runtime_error("cannot make a pipe for a worker");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The jobs end goes first, since it is often descriptor 3 itself, which the next action
    // overwrites.
    posix_spawn_file_actions_adddup2(&actions, jobs[0], worker_jobs_fd);
    posix_spawn_file_actions_adddup2(&actions, answers[1], worker_answers_fd);
    int failed = posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the answers' write end, reading from a dead worker would never meet
    // the end of the pipe.
    close(jobs[0]);
    close(answers[1]);
    jobs_ = jobs[1];
    answers_ = answers[0];
    if (failed != 0) {
        close(jobs_);
        close(answers_);
        throw std::runtime_error("cannot start a worker of the search");
    }
}

explore_worker::~explore_worker() {
    close(jobs_);
    close(answers_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
}

std::optional<std::string> explore_worker::ask(const std::string& job) {
    if (!write_message(jobs_, job)) return std::nullopt;
    return read_message(answers_);
}

}  // namespace app
