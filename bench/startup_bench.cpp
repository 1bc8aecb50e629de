// Start-up of the game beside two yardsticks: a bare Qt Widgets window with
// one label, and the same window at the main window's own size, whose
// backing store, as large as the game's, is a floor both share. The time to
// the first painted frame and the peak memory, medians of N runs of each
// probe, interleaved so that all meet the same machine. Needs a display (run
// it under Xvfb; bench/run_all.sh does).
//
//   krb_startup_bench [N [PROBE...]]   N runs of each probe, 21 by default;
//                                      the game's probe unless others are named
//                                      (programs beside this one)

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
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
    if (names.empty()) names.emplace_back("krb_startup_game_probe");
    names.insert(names.begin(), {"krb_startup_label_probe", "krb_startup_window_probe"});

    // One run of each first, to warm the caches all will find warm.
    Figures f;
    for (const std::string& name : names) {
        if (!RunProbe(dir + "/" + name, f)) {
            std::fprintf(stderr, "%s did not report its first frame\n", name.c_str());
            return 1;
        }
    }
    // Interleaved, each round in another order, so all meet the same machine.
    std::vector<Series> series(names.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < names.size(); ++k) {
            const size_t at = (k + static_cast<size_t>(i)) % names.size();
            if (!RunProbe(dir + "/" + names[at], f)) {
                std::fprintf(stderr, "%s did not report its first frame\n", names[at].c_str());
                return 1;
            }
            series[at].add(f);
        }
    }

    // Time and memory against the bare window; both also against the window
    // of the game's size, within a narrower margin.
    constexpr double kTarget = 1.15, kSizedTarget = 1.05;
    const double lm = Median(series[0].mainMs), ls = Median(series[0].spawnMs);
    const double lr = Median(series[0].maxrssKb) / 1024;
    const double wm = Median(series[1].mainMs);
    const double wr = Median(series[1].maxrssKb) / 1024;
    std::printf("Start-up to the first painted frame, medians of %d runs each (targets: time and memory <= %.2f x the "
                "bare window; time from main() and memory <= %.2f x the bare window of the game's size)\n",
                runs, kTarget, kSizedTarget);
    std::printf("%-34s %12s %12s %12s   %s\n", "", "from main()", "from spawn", "peak memory",
                "x the bare window: main, spawn, memory; x the sized one: main, memory");
    for (size_t k = 0; k < names.size(); ++k) {
        const double m = Median(series[k].mainMs), s = Median(series[k].spawnMs);
        const double r = Median(series[k].maxrssKb) / 1024;
        std::printf("%-34s %9.1f ms %9.1f ms %8.1f MiB", names[k].c_str(), m, s, r);
        if (k > 0) std::printf("   %.2f %.2f %.3f", m / lm, s / ls, r / lr);
        if (k > 1) {
            const bool meets = m / lm <= kTarget && s / ls <= kTarget && r / lr <= kTarget && m / wm <= kSizedTarget &&
                               r / wr <= kSizedTarget;
            std::printf("; %.3f %.3f %s", m / wm, r / wr, meets ? "meets" : "MISSES");
        }
        std::printf("\n");
    }
    return 0;
}
