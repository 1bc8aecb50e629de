// Kills the writer of the saved game and the records file (SIGKILL) at
// random moments, many times over, and checks after every kill that each
// file is one of the versions the writer puts there, whole: a crash or a
// power cut while the game saves must never leave half a file behind.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "saves/game_file.h"
#include "tests/faults/known_files.h"
#include "records/records_file.h"

namespace krb::faults {
namespace {

using Clock = std::chrono::steady_clock;

// The writer, started with its standard output on a pipe.
class Writer {
public:
    explicit Writer(const QString& dir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string path = dir.toStdString();
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(KRB_FAULT_WRITER, "fault_writer", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Writer() {
        if (pid_ > 0) killAndReap();
        if (out_ >= 0) close(out_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool running() const { return pid_ > 0; }
    Clock::time_point started() const { return started_; }

    // The next line the writer prints, without its line end; empty when
    // none comes within a few seconds.
    std::string nextLine() {
        while (true) {
            const auto end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) return {};
            char buf[64];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return {};
            pending_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // True when the kill is what ended it, not an exit of its own.
    bool killAndReap() {
        kill(pid_, SIGKILL);
        int status = 0;
        const pid_t done = waitpid(pid_, &status, 0);
        pid_ = -1;
        return done > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    Clock::time_point started_;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

struct Known {
    QByteArray game[2], records[2];
    Known() {
        for (int which = 0; which < 2; ++which) {
            Game position;
            SetPosition(position, which);
            game[which] = saves::SavedGameBytes(position.position());
            records[which] = records::RecordsBytes(KnownTable(which));
        }
    }
};

std::chrono::microseconds Micros(std::mt19937& gen, long long most) {
    return std::chrono::microseconds(std::uniform_int_distribution<long long>(0, most)(gen));
}

// 0 or 1 for a known version, 2 for no file, -1 for anything else.
int Which(const QString& path, const QByteArray (&versions)[2]) {
    if (!QFile::exists(path)) return 2;
    const QByteArray bytes = Contents(path);
    return bytes == versions[0] ? 0 : bytes == versions[1] ? 1 : -1;
}

TEST(KilledWhileWriting, EveryFileIsTheOldOrTheNewOneWhole) {
    const Known known;
    ASSERT_NE(known.game[0].size(), known.game[1].size());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString game = QDir(dir.path()).filePath("game.krb");
    const QString records = records::RecordsPath(dir.path());

    std::mt19937 gen(20240611);
    constexpr int kKills = 200;
    long long roundMicros = 0;  // one round of both files, as the writer timed it
    long long startMicros = 0;  // from the start of the writer to its first round
    int seen[2][3] = {};          // game, records: version 0, 1, no file
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Every fourth kill comes from the start, with no files on disk, at a
        // moment that may fall before, during or after the very first save.
        const bool fromStart = kill % 4 == 3 && startMicros > 0;
        if (fromStart) {
            QFile::remove(game);
            QFile::remove(records);
        }
        Writer writer(dir.path());
        ASSERT_TRUE(writer.running());
        if (fromStart) {
            std::this_thread::sleep_until(writer.started() + Micros(gen, startMicros));
        } else {
            ASSERT_EQ(writer.nextLine(), "ready") << "the writer never got going";
            if (roundMicros == 0) {
                // The first writer also says how long a round takes; the
                // kills then fall anywhere within a few rounds.
                startMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() -
                                                                                     writer.started())
                                  .count();
                const std::string round = writer.nextLine();
                ASSERT_EQ(round.rfind("round ", 0), 0u) << round;
                roundMicros = std::clamp(std::atoll(round.c_str() + 6), 1LL, 20000LL);
            }
            std::this_thread::sleep_for(Micros(gen, 3 * roundMicros));
        }
        ASSERT_TRUE(writer.killAndReap()) << "the writer ended before the kill";

        const int g = Which(game, known.game);
        const int r = Which(records, known.records);
        ASSERT_NE(g, -1) << "the game file is neither version:\n" << Contents(game).toStdString();
        ASSERT_NE(r, -1) << "the records file is neither version:\n" << Contents(records).toStdString();
        if (!fromStart) {
            EXPECT_NE(g, 2) << "the game file is gone";
            EXPECT_NE(r, 2) << "the records file is gone";
        }
        ++seen[0][g];
        ++seen[1][r];

        // Whatever a kill leaves beside the files must not pass for a saved
        // game in the load dialog's list.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name == "game.krb" || name == "records") continue;
            EXPECT_FALSE(name.endsWith(".krb", Qt::CaseInsensitive)) << name.toStdString();
        }
    }
    // The kills fell at many moments: both versions of each file were found.
    for (int file = 0; file < 2; ++file) {
        EXPECT_GT(seen[file][0], kKills / 20) << "file " << file;
        EXPECT_GT(seen[file][1], kKills / 20) << "file " << file;
    }
    std::printf("game file: %d A, %d B, %d none; records: %d A, %d B, %d none; round %lld us\n",
                seen[0][0], seen[0][1], seen[0][2], seen[1][0], seen[1][1], seen[1][2], roundMicros);
}

}  // namespace
}  // namespace krb::faults
