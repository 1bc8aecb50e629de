// Two games open at once on one records file, each a process of its own
// playing a game over through the real windows (records_game). Their steps
// are interleaved on purpose: one game reads the table, the other reads and
// writes it, then the first writes. Neither score may be lost, a game waits
// while the other holds the file's lock, and a lock left by a killed game
// does not stop the next one.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "records/records_file.h"

namespace krb::records {

inline void PrintTo(const RecordRow& row, std::ostream* os) {
    *os << "{\"" << row.name.toStdString() << "\", \"" << row.score.toStdString() << "\"}";
}

}  // namespace krb::records

namespace krb {
namespace {

// A records_game process with its input and output on pipes.
class Game {
public:
    explicit Game(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            std::vector<char*> argv{const_cast<char*>("records_game")};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(KRB_RECORDS_GAME, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The next line it prints, without its end; empty when none comes
    // within `ms` milliseconds or the output ends.
    std::string line(int ms = 20000) {
        while (true) {
            const auto end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string text = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return text;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, ms) != 1) return {};
            char buf[256];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return {};
            pending_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // A line on its input: the step it waits for may go on.
    void goOn() { (void)!write(in_, "\n", 1); }

    // Its exit code once it has ended; -1 for an end by a signal.
    int exitCode() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void killNow() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_;
};

class TwoGames : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string where = dir.path().toStdString();
    QString records = records::RecordsPath(dir.path());

    // A table of scores 100, 90, ..., 10 under the names A..J.
    static records::RecordTable Tens() {
        records::RecordTable table;
        for (int i = 0; i < 10; ++i)
            table[i] = records::RecordRow{QString(QChar('A' + i)), QString::number(100 - 10 * i)};
        return table;
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // A game's steps as it prints them: its start and its read of the table...
    static ::testing::AssertionResult StartsAndReads(Game& game) {
        for (const char* step : {"started", "read"})
            if (const std::string said = game.line(); said != step)
                return ::testing::AssertionFailure() << "\"" << said << "\" where \"" << step << "\" was due";
        return ::testing::AssertionSuccess();
    }
    // ...then its write of the table and its end.
    static ::testing::AssertionResult WritesAndEnds(Game& game) {
        if (const std::string said = game.line(); said != "written")
            return ::testing::AssertionFailure() << "\"" << said << "\" where \"written\" was due";
        if (const int code = game.exitCode(); code != 0) return ::testing::AssertionFailure() << "ended with " << code;
        return ::testing::AssertionSuccess();
    }

    // The two games interleaved: the first (told to wait) reads the table;
    // the second reads and writes it meanwhile and ends; `between` looks at
    // the file then; the first goes on and writes.
    void Interleaved(const std::vector<std::string>& first, const std::vector<std::string>& second,
                     const std::function<void()>& between = {}) {
        Game waiting(first);
        ASSERT_TRUE(StartsAndReads(waiting)) << "the first game";
        Game other(second);
        EXPECT_TRUE(StartsAndReads(other)) << "the second game";
        EXPECT_TRUE(WritesAndEnds(other)) << "the second game";
        if (between) between();
        waiting.goOn();
        EXPECT_TRUE(WritesAndEnds(waiting)) << "the first game";
    }
};

TEST_F(TwoGames, AScoreWrittenBetweenTheOthersReadAndWriteIsKept) {
    ASSERT_TRUE(records::WriteRecords(records, Tens()));
    // The second game ends while the first one's table is open.
    Interleaved({where, "55", "Анна", "wait"}, {where, "75", "Борис"});

    records::RecordTable expected = Tens();
    records::EnterScore(expected, "75", "Борис");
    records::EnterScore(expected, "55", "Анна");
    EXPECT_EQ(records::ReadRecords(records), expected);
    EXPECT_EQ(entries(), QStringList{"records"}) << "no lock is left behind";
}

// The other game's table is as long as the one this game read (its score
// took the place of the last row, a name and a score as long): it is told
// by its content, and its score stays above this one's.
TEST_F(TwoGames, AnEqualSizeTableWrittenMeanwhileIsToldByItsContent) {
    ASSERT_TRUE(records::WriteRecords(records, Tens()));
    const qint64 size = QFileInfo(records).size();
    Interleaved({where, "25", "L", "wait"}, {where, "95", "K"}, [&] {
        EXPECT_EQ(QFileInfo(records).size(), size) << "the other game's table is not of the same size";
    });

    records::RecordTable expected = Tens();
    records::EnterScore(expected, "95", "K");
    records::EnterScore(expected, "25", "L");
    EXPECT_EQ(records::ReadRecords(records), expected);
    EXPECT_EQ(records::ReadRecords(records)[1], (records::RecordRow{"K", "95"}));
}

TEST_F(TwoGames, BothScoresEnterWhenTheFileIsMadeMeanwhile) {
    Interleaved({where, "38", "Анна", "wait"}, {where, "40", "Борис"});

    records::RecordTable expected;
    expected[0] = records::RecordRow{"Борис", "40"};
    expected[1] = records::RecordRow{"Анна", "38"};
    EXPECT_EQ(records::ReadRecords(records), expected);
}

TEST_F(TwoGames, AGameWaitsWhileTheOtherHoldsTheLock) {
    ASSERT_TRUE(records::WriteRecords(records, Tens()));
    Game holder({where, "hold"});
    ASSERT_EQ(holder.line(), "locked");

    Game game({where, "30", "Вера"});
    ASSERT_EQ(game.line(), "started");
    EXPECT_EQ(game.line(300), "") << "the table was read while the other game held the lock";

    holder.goOn();
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_EQ(game.line(), "read");
    EXPECT_TRUE(WritesAndEnds(game));
    records::RecordTable expected = Tens();
    records::EnterScore(expected, "30", "Вера");
    EXPECT_EQ(records::ReadRecords(records), expected);
}

TEST_F(TwoGames, AGameWaitsForTheLockBeforeItWrites) {
    ASSERT_TRUE(records::WriteRecords(records, Tens()));
    Game game({where, "30", "Вера", "wait"});
    ASSERT_TRUE(StartsAndReads(game));
    Game holder({where, "hold"});
    ASSERT_EQ(holder.line(), "locked");

    game.goOn();
    EXPECT_EQ(game.line(300), "") << "the table was written while the other game held the lock";
    holder.goOn();
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_TRUE(WritesAndEnds(game));
    records::RecordTable expected = Tens();
    records::EnterScore(expected, "30", "Вера");
    EXPECT_EQ(records::ReadRecords(records), expected);
}

TEST_F(TwoGames, ALockLeftByAKilledGameIsTakenOver) {
    ASSERT_TRUE(records::WriteRecords(records, Tens()));
    {
        Game holder({where, "hold"});
        ASSERT_EQ(holder.line(), "locked");
        holder.killNow();
    }
    ASSERT_TRUE(QFile::exists(records + ".lock")) << "the killed game left its lock";

    Game game({where, "30", "Вера"});
    EXPECT_TRUE(StartsAndReads(game));
    EXPECT_TRUE(WritesAndEnds(game));
    records::RecordTable expected = Tens();
    records::EnterScore(expected, "30", "Вера");
    EXPECT_EQ(records::ReadRecords(records), expected);
    // The lock was taken over and given back, not passed by.
    EXPECT_EQ(entries(), QStringList{"records"});
}

}  // namespace
}  // namespace krb
