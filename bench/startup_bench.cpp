// Start-up of the game beside a bare Qt Widgets window with one label: the
// time to the first painted frame and the peak memory, medians of N runs of
// each probe, interleaved so that both meet the same machine. Needs a
// display (run it under Xvfb; bench/run_all.sh does).
//
//   krb_startup_bench [N]        N runs of each probe, 21 by default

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

struct Figures {
    double mainMs = 0, spawnMs = 0, maxrssKb = 0;
};

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string OwnDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

// Runs a probe once; false when it did not report.
bool RunProbe(const std::string& exe, Figures& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string spawned = std::to_string(MonotonicNs());
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(spawned.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", exe.c_str(), std::strerror(rc));
        return false;
    }
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::sscanf(text.c_str(), "main_ms=%lf spawn_ms=%lf maxrss_kb=%lf", &out.mainMs, &out.spawnMs,
                       &out.maxrssKb) == 3 &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    std::vector<double> mainMs, spawnMs, maxrssKb;
    void add(const Figures& f) {
        mainMs.push_back(f.mainMs);
        spawnMs.push_back(f.spawnMs);
        maxrssKb.push_back(f.maxrssKb);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        std::fprintf(stderr, "no display: run under Xvfb (bench/run_all.sh does)\n");
        return 2;
    }
    const std::string dir = OwnDirectory();
    const std::string game = dir + "/krb_startup_game_probe";
    const std::string label = dir + "/krb_startup_label_probe";

    // One run of each first, to warm the caches both will find warm.
    Figures f;
    if (!RunProbe(label, f) || !RunProbe(game, f)) {
        std::fprintf(stderr, "a probe did not report its first frame\n");
        return 1;
    }
    Series g, l;
    for (int i = 0; i < runs; ++i) {
        const bool gameFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isGame = (k == 0) == gameFirst;
            if (!RunProbe(isGame ? game : label, f)) {
                std::fprintf(stderr, "a probe did not report its first frame\n");
                return 1;
            }
            (isGame ? g : l).add(f);
        }
    }

    const double lm = Median(l.mainMs), gm = Median(g.mainMs);
    const double ls = Median(l.spawnMs), gs = Median(g.spawnMs);
    const double lr = Median(l.maxrssKb) / 1024, gr = Median(g.maxrssKb) / 1024;
    auto verdict = [](double ratio) { return ratio <= 1.3 ? "meets <= 1.3" : "MISSES <= 1.3"; };
    std::printf("Start-up to the first painted frame, medians of %d runs each\n", runs);
    std::printf("%-22s %14s %14s %14s\n", "", "from main()", "from spawn", "peak memory");
    std::printf("%-22s %11.1f ms %11.1f ms %10.1f MiB\n", "bare label window", lm, ls, lr);
    std::printf("%-22s %11.1f ms %11.1f ms %10.1f MiB\n", "the game", gm, gs, gr);
    std::printf("%-22s %14.2f %14.2f %14.2f\n", "ratio game / label", gm / lm, gs / ls, gr / lr);
    std::printf("time from main(): %s; from spawn: %s; peak memory: %s\n", verdict(gm / lm), verdict(gs / ls),
                verdict(gr / lr));
    return 0;
}
