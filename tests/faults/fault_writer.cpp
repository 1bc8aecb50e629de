// Writes the saved game and the records file over and over, the two known
// versions of each by turns, through the game's own save and records
// writer, until it is killed. Once the first round is on disk it prints
// "ready", so the test knows both files exist; a few rounds later it prints
// "round" and the time of one round in microseconds.
//   fault_writer <directory>
// One write at a time, for the script that fails or kills each of its
// system calls in turn (fault_points.sh):
//   fault_writer <directory> put       both files in their first version
//   fault_writer <directory> save      the save of the second version over
//                                      the game file, the replace answered Yes
//   fault_writer <directory> records   the table's write at the end of a game:
//                                      read, then under the lock read again
//                                      and the second version written
//   fault_writer <directory> load      the game file's first version loaded
// Each prints "go" just before the write and then what the player would be
// told ("saved", or the message); exit status 0 when written, 3 when told it
// failed, 4 when told it is written unconfirmed. A load: 0 when the board is
// the file's, 3 when the player was told why not, 5 when the board is not
// the file's and nothing was said.

#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "saves/game_file.h"
#include "saves/save_load_commands.h"
#include "tests/faults/known_files.h"
#include "records/records_file.h"

namespace {

// The replace question is answered Yes; a failed save ends the writer, which
// the test sees as an exit of its own instead of the kill.
class Answers : public krb::widgets::Prompts {
public:
    bool failed = false;
    void message(const std::string& text, const std::string&, krb::widgets::Icon icon) override {
        if (icon == krb::widgets::Icon::Critical) {
            std::fprintf(stderr, "save failed: %s\n", text.c_str());
            failed = true;
        }
    }
    bool askYesNo(const std::string&, const std::string&) override { return true; }

    std::string input(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

// What the player is told of one save, or of one write of the table.
class Told : public krb::widgets::Prompts {
public:
    std::string text = "nothing";
    int status = 0;
    void message(const std::string& t, const std::string&, krb::widgets::Icon icon) override {
        text = t;
        status = icon == krb::widgets::Icon::Critical ? 3 : icon == krb::widgets::Icon::Warning ? 4 : 0;
    }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string input(const std::string&, const std::string&) override { return {}; }
};

int Go() {
    std::printf("go\n");
    std::fflush(stdout);
    return 0;
}

int Once(const char* what, krb::faults::TestMidEnd (&positions)[2], const krb::records::RecordTable (&tables)[2],
         const QString& game, const QString& records) {
    if (std::strcmp(what, "put") == 0) {
        Answers answers;
        krb::saves::Save(positions[0], game, answers);
        return !answers.failed && krb::records::WriteRecords(records, tables[0]) ? 0 : 3;
    }
    if (std::strcmp(what, "save") == 0) {
        Told told;
        Go();
        krb::saves::Save(positions[1], game, told);
        std::printf("%s\n", told.text.c_str());
        return told.status;
    }
    if (std::strcmp(what, "records") == 0) {
        const krb::records::RecordsRead before = krb::records::ReadRecordsFile(records);
        Go();
        const krb::textfiles::WriteResult result =
            krb::records::WriteAfterGame(records, before, tables[1], tables[1][0].score, tables[1][0].name);
        const char* const told[] = {"written", "Не удалось записать таблицу рекордов!", "written, unconfirmed"};
        std::printf("%s\n", told[static_cast<int>(result)]);
        return result == krb::textfiles::WriteResult::Done ? 0 : result == krb::textfiles::WriteResult::Failed ? 3 : 4;
    }
    if (std::strcmp(what, "load") == 0) {
        Told told;
        krb::faults::TestMidEnd board;
        Go();
        krb::saves::LoadS(board, game, told);
        const krb::Position loaded = board.rules.position();
        const krb::Position file = positions[0].rules.position();
        const bool whole = loaded.score == file.score && loaded.codes == file.codes;
        std::printf("%s\n", whole && told.status == 0 ? "loaded" : told.text.c_str());
        return whole && told.status == 0 ? 0 : told.status == 3 ? 3 : 5;
    }
    return 2;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fault_writer <directory> [put|save|records]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    krb::faults::TestMidEnd positions[2];
    for (int which = 0; which < 2; ++which) krb::faults::SetPosition(positions[which].rules, which);
    const krb::records::RecordTable tables[2] = {krb::faults::KnownTable(0), krb::faults::KnownTable(1)};

    const QString game = dir.filePath("game.krb");
    const QString records = krb::records::RecordsPath(dir.path());
    if (argc == 3) return Once(argv[2], positions, tables, game, records);
    Answers answers;

    // Rounds after the first, which also creates the files, time a round.
    constexpr int kTimedRounds = 4;
    auto timed = std::chrono::steady_clock::now();
    for (long round = 0;; ++round) {
        const int which = static_cast<int>(round % 2);
        krb::saves::Save(positions[which], game, answers);
        if (answers.failed) return 3;
        if (!krb::records::WriteRecords(records, tables[which])) {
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
