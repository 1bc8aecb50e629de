// Writes the saved game and the records file over and over, the two known
// versions of each by turns, through the game's own save and records
// writer, until it is killed. Once the first round is on disk it prints
// "ready", so the test knows both files exist; a few rounds later it prints
// "round" and the time of one round in microseconds.
//   fault_writer <directory>

#include <QDir>

#include <chrono>
#include <cstdio>

#include "saves/game_file.h"
#include "saves/save_load_commands.h"
#include "tests/faults/known_files.h"
#include "records/records_file.h"

namespace {

// The replace question is answered Yes; a failed save ends the writer, which
// the test sees as an exit of its own instead of the kill.
class Answers : public krb::Prompts {
public:
    bool failed = false;
    void message(const std::string& text, const std::string&, krb::Icon icon) override {
        if (icon == krb::Icon::Critical) {
            std::fprintf(stderr, "save failed: %s\n", text.c_str());
            failed = true;
        }
    }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string input(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fault_writer <directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    krb::faults::TestMidEnd positions[2];
    for (int which = 0; which < 2; ++which) krb::faults::SetPosition(positions[which].rules, which);
    const krb::RecordTable tables[2] = {krb::faults::KnownTable(0), krb::faults::KnownTable(1)};

    const QString game = dir.filePath("game.krb");
    const QString records = krb::RecordsPath(dir.path());
    Answers answers;

    // Rounds after the first, which also creates the files, time a round.
    constexpr int kTimedRounds = 4;
    auto timed = std::chrono::steady_clock::now();
    for (long round = 0;; ++round) {
        const int which = static_cast<int>(round % 2);
        krb::Save(positions[which], game, answers);
        if (answers.failed) return 3;
        if (!krb::WriteRecords(records, tables[which])) {
            std::fprintf(stderr, "records not written\n");
            return 3;
        }
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
            timed = std::chrono::steady_clock::now();
        } else if (round == kTimedRounds) {
            const auto spent = std::chrono::steady_clock::now() - timed;
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(spent).count();
            std::printf("round %lld\n", static_cast<long long>(micros / kTimedRounds));
            std::fflush(stdout);
        }
    }
}
