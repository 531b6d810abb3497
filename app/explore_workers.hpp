// The processes that expand the states of the search, one a core. Each is this executable
// started afresh with the same arguments, so that it sets up the same stage start, and it
// shares no memory with the others: a fork in one never waits on a fork in another, as forks
// of one process's copies do.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace app {

// True in a worker process.
bool explore_worker_mode();

// Messages between the search and a worker: a length, then the text.
bool write_message(int fd, const std::string& text);
std::optional<std::string> read_message(int fd);

// The file descriptors a worker reads its jobs from and writes its answers to; standard
// output stays free for whatever else the game writes.
constexpr int worker_jobs_fd = 0;
constexpr int worker_answers_fd = 3;

class explore_worker {
public:
    // Starts the worker; throws when it cannot.
    explore_worker();
    // Ends the worker's jobs and waits for it to end.
    ~explore_worker();
    explore_worker(const explore_worker&) = delete;
    explore_worker& operator=(const explore_worker&) = delete;

    // One job handed over and its answer; nothing when the worker has died.
    std::optional<std::string> ask(const std::string& job);

private:
    pid_t pid_ = -1;
    int jobs_ = -1;
    int answers_ = -1;
};

}  // namespace app
