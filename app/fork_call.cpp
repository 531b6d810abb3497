/*
 * Runs a function in a forked child and collects its text in the parent. The child reports success
 * by its exit status, so an empty text and a failed call stay apart.
 */
#include "fork_call.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace app {

std::optional<std::string> fork_call(const std::function<std::string()>& fn) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe for a forked search");
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        throw std::runtime_error("cannot fork for the search");
    }
    if (pid == 0) {
        close(ends[0]);
        int status = 1;
        try {
            std::string text = fn();
            status = 0;
            for (std::size_t done = 0; done < text.size();) {
                auto n = write(ends[1], text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    status = 1;
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
        } catch (...) {}
        // An exception from the function lands here with status still 1.
        close(ends[1]);
        _exit(status);
    }
    close(ends[1]);
    std::string text;
    char buffer[65536];
    // The pipe is emptied before the wait: a child with more text than the pipe holds would block
    // in write and never exit.
    for (;;) {
        auto n = read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace app
