// Loading hostile saved games of 1 GiB as the game's own `LoadS` does (the
// file read, then put on the board): the time and the memory it takes beyond
// what a good game's load takes. The files are sparse, so they cost no disk.
//
//   krb_load_bench [RUNS]        5 runs of each file by default
//
// Each load runs in a fresh process of its own (this program, started again
// with --one FILE), whose peak memory is reset just before the load.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "saves/game_file.h"
#include "widgets/prompts.h"
#include "board/random.h"

extern char** environ;

namespace {

constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// What a load tells the player, in a word.
const char* Told(krb::saves::SavedGame::Damage damage) {
    switch (damage) {
        case krb::saves::SavedGame::Damage::None: return "none";
        case krb::saves::SavedGame::Damage::Missing: return "missing";
        case krb::saves::SavedGame::Damage::Unreadable: return "unreadable";
        case krb::saves::SavedGame::Damage::EndsEarly: return "damaged";
    }
    return "?";
}

// A load as `LoadS` makes it: the file read, then put on the board.
krb::saves::SavedGame::Damage Load(krb::Game& game, const QString& path) {
    const krb::saves::SavedGame read = krb::saves::ReadSavedGame(path);
    krb::Position position = read.position;
    if (!read.scoreRead) position.score = game.score();
    game.loadPosition(position);
    return read.damage;
}

// A line of /proc/self/status, in KiB.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// One load in this process: prints "<ms> <extra KiB> <message>".
int LoadOnce(const char* path, const char* warmUp) {
    krb::Game game;  // every seam left out: nothing to tell
    // A good game first: whatever the first load sets up once is not the
    // hostile file's cost.
    Load(game, QString::fromLocal8Bit(warmUp));

    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak resident size starts again from the current one
    }
    const long before = StatusKb("VmHWM");
    const QString file = QString::fromLocal8Bit(path);
    const auto start = std::chrono::steady_clock::now();
    const krb::saves::SavedGame::Damage damage = Load(game, file);
    const auto end = std::chrono::steady_clock::now();
    const long after = StatusKb("VmHWM");
    std::printf("%.4f %ld %s\n", std::chrono::duration<double, std::milli>(end - start).count(),
                std::max(0L, after - before), Told(damage));
    return 0;
}

bool WriteSparse(const QString& path, const QByteArray& head, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(head) == head.size() && f.resize(size);
}

QByteArray GoodGame() {
    QByteArray bytes = "24\r\n";
    for (int k = 1; k <= krb::kCells; ++k) bytes += k % 7 == 0 ? " 3 \r\n" : " 0 \r\n";
    return bytes;
}

std::string RunChild(const std::string& self, const std::string& file, const std::string& good) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--one"), const_cast<char*>(file.c_str()),
                    const_cast<char*>(good.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    if (rc == 0) {
        char buffer[512];
        ssize_t got;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--one") == 0) return LoadOnce(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString good = dir.filePath("good.krb");
    struct Case {
        const char* what;
        QByteArray head;
        qint64 size;
    };
    const std::vector<Case> cases = {
        {"good game, 503 bytes (the yardstick)", GoodGame(), 0},
        {"1 GiB of zero bytes", {}, kGiB},
        {"an unclosed quote, then 1 GiB of zero bytes", "\"", kGiB},
        {"the score, then 1 GiB of zero bytes", "24\r\n", kGiB},
        {"a good game, then 1 GiB of zero bytes", GoodGame(), kGiB},
    };
    if (!WriteSparse(good, GoodGame(), GoodGame().size())) return 1;

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::printf("Loading as LoadS does (read, then put on the board), median time and worst extra peak memory of %d runs each\n", runs);
    bool allMet = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("case%1.krb").arg(i));
        const Case& c = cases[i];
        if (!WriteSparse(path, c.head, c.size > 0 ? c.size : c.head.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::vector<double> ms;
        long worstKb = 0;
        std::string message;
        for (int r = 0; r < runs; ++r) {
            const std::string line = RunChild(self, path.toStdString(), good.toStdString());
            double t = 0;
            long kb = 0;
            char text[256] = {};
            if (std::sscanf(line.c_str(), "%lf %ld %255[^\n]", &t, &kb, text) < 2) {
                std::fprintf(stderr, "a load did not report: %s\n", line.c_str());
                return 1;
            }
            ms.push_back(t);
            worstKb = std::max(worstKb, kb);
            message = text;
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const bool hostile = c.size > 0;
        const bool met = median <= 50.0 && worstKb <= 1024;
        if (hostile) allMet = allMet && met;
        std::printf("  %-46s %9.3f ms %6ld KiB  message: %s%s\n", c.what, median, worstKb, message.c_str(),
                    hostile ? (met ? "" : "  MISSES <= 50 ms, <= 1 MiB") : "");
        QFile::remove(path);
    }
    std::printf("hostile files: %s\n", allMet ? "all meet <= 50 ms and <= 1 MiB" : "some MISS <= 50 ms, <= 1 MiB");
    return 0;
}
