// The time from the moment a program decides to end ("Выход") to the end of
// its process: runs a command N times; each run prints quit_ns=<CLOCK_MONOTONIC
// nanoseconds> just before it starts to end, and the run is timed to the
// moment its process has been reaped. Prints the median and the largest.
//
//   krb_exit_bench N COMMAND [ARGS...]

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One run; the time from its quit to its end in ms, or < 0 when it did not say.
double RunOnce(char** argv) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
        return -1;
    }
    std::string text;
    char buffer[512];
    ssize_t got;
    long long quit = 0;
    // The quit line comes before the end of the output; the end is the reap.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long ended = MonotonicNs();
    const size_t at = text.find("quit_ns=");
    if (at == std::string::npos || !WIFEXITED(status)) return -1;
    quit = std::atoll(text.c_str() + at + 8);
    return (ended - quit) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: krb_exit_bench N COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double t = RunOnce(argv + 2);
        if (t < 0) {
            std::fprintf(stderr, "a run did not tell when it quit\n");
            return 1;
        }
        ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("quit to the end of the process over %d runs: median %.1f ms, max %.1f ms (%s)\n", runs,
                ms[ms.size() / 2], ms.back(), ms.back() <= 150 ? "meets <= 150 ms" : "MISSES <= 150 ms");
    return 0;
}
