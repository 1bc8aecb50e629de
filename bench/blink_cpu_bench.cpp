// The processor time the game takes while a ball blinks in the real main
// window, beside the same window idle, and each thread's share. The ball
// blinks for a second before the count starts: the first tick's cue is the
// game's first sound, which loads the sound libraries, reaches the sound
// server and hands it the file, once a game; that second is told apart.
// Needs a display (run it under Xvfb; bench/run_all.sh does).
//
//   krb_blink_cpu_bench [SECONDS]    10 s of each by default

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "ui/board_view.h"
#include "ui/game_window.h"
#include "start/qt_options.h"
#include "session/game_session.h"
#include "start/program.h"

namespace {

// The time each thread of the process has run so far, in seconds, by its
// name ("GUI" for the program's own).
std::map<std::string, double> ThreadSeconds() {
    std::map<std::string, double> seconds;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return seconds;
    const std::string self = std::to_string(getpid());
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(task + "/comm"), stat(task + "/schedstat");
        std::string name;
        long long ranNs = 0;
        std::getline(comm, name);
        stat >> ranNs;  // precise, unlike the clock ticks of /proc/.../stat
        seconds[e->d_name == self ? std::string("GUI") : name] += static_cast<double>(ranNs) / 1e9;
    }
    closedir(dir);
    return seconds;
}

// Each thread's share of a core from `before` to `after`, over `wall` seconds.
void PrintThreadShares(const std::map<std::string, double>& before, const std::map<std::string, double>& after,
                       double wall) {
    for (const auto& [name, ran] : after) {
        const auto was = before.find(name);
        const double share = 100.0 * (ran - (was == before.end() ? 0.0 : was->second)) / wall;
        std::printf("  %-16s %.3f %%\n", name.c_str(), share);
    }
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process, audio included
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for a while, as the game's own loop does (QTest's
// wait would poll every 10 ms and count its own wake-ups); the share of one
// core the process took meanwhile, in percent.
double CpuPercentOver(int seconds) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return 100.0 * (CpuSeconds() - cpu) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    krb::start::ChooseQtOptions();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    krb::start::Program program(app);
    krb::session::GameSession& session = program.session();
    krb::ui::GameWindow& window = program.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window never appeared\n");
        return 1;
    }
    QTest::qWait(500);
    const double idle = CpuPercentOver(seconds);

    int ball = 0;
    for (int k = 1; k <= krb::kCells && ball == 0; ++k)
        if (session.game().colourOf(k) != krb::kEmpty) ball = k;
    auto* board = window.findChild<krb::ui::BoardView*>(QStringLiteral("Pole"));
    QTest::mouseClick(board, Qt::LeftButton, {}, board->cellRect(ball).topLeft() + QPoint(10, 10));
    const auto* timer1 = session.findChild<QTimer*>(QStringLiteral("Timer1"));
    if (timer1 == nullptr || !timer1->isActive()) {
        std::fprintf(stderr, "the ball in cell %d does not blink\n", ball);
        return 1;
    }
    const double firstCpu = CpuSeconds();
    const double firstSecond = CpuPercentOver(1);
    const double firstMs = 1000.0 * (CpuSeconds() - firstCpu);
    const auto before = ThreadSeconds();
    const double blinking = CpuPercentOver(seconds);
    const auto after = ThreadSeconds();

    std::printf("processor time over %d s: idle %.2f %% of a core, a ball blinking %.2f %% (%s)\n", seconds, idle,
                blinking, blinking <= 0.3 ? "meets <= 0.3 %" : "MISSES <= 0.3 %");
    std::printf("by thread while it blinks:\n");
    PrintThreadShares(before, after, seconds);
    std::printf("its first second, with the game's first sound: %.1f ms of processor time (%.2f %%)\n", firstMs,
                firstSecond);
    std::printf("sound toggle at the end: %s\n",
                window.findChild<QPushButton*>(QStringLiteral("Sound"))->isChecked() ? "on" : "off (no sound output)");
    return 0;
}
