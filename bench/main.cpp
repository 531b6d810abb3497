// The benchmarks: build/bench/hopebox_bench [SECTION...] with sections frames, pictures,
// playthrough and memory (all of them when none is named), each in a process of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sections.hpp"

namespace {

const std::map<std::string, void (*)()> sections = {
    {"frames", bench::frames_section},
    {"pictures", bench::pictures_section},
    {"playthrough", bench::playthrough_section},
    {"memory", bench::memory_section},
};
// Asked for by name only.
const std::map<std::string, void (*)()> helpers = {{"largest-stage-bytes", bench::largest_stage_section}};

int run_alone(const std::string& name) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        (sections.contains(name) ? sections : helpers).at(name)();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> asked(argv + 1, argv + argc);
    if (asked.empty())
        for (auto& [name, f] : sections) asked.push_back(name);
    int failed = 0;
    for (auto& name : asked) {
        if (!sections.contains(name) && !helpers.contains(name)) {
            std::fprintf(stderr, "hopebox_bench: no section %s (frames, pictures, playthrough, memory)\n",
                         name.c_str());
            return 2;
        }
        failed |= run_alone(name);
    }
    return failed;
}
