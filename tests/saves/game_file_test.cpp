// The saved game: the bytes `Save` writes, what `LoadS` makes of good,
// short, long, damaged and unreadable files, and the messages of both.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>

#include "tests/support/as_nobody.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_mid_end.h"
#include "tests/support/file_size_limit.h"
#include "textfiles/fields.h"
#include "saves/game_file.h"
#include "saves/save_load_commands.h"
#include "board/score.h"
#include "tests/saves/scripted_prompts.h"

namespace {

using krb::widgets::Icon;
using krb::test::Event;
using krb::test::MessageBox;
using krb::test::Question;

// The expected texts are spelled out here instead of being shared with the code under test, so
// changing a message there makes these tests fail until the text is changed here too.
const std::string kSaved = "Игра удачно сохранена!";
const std::string kSavedTitle = "Игра сохранена!";
const std::string kReplace = "Такой файл существует, заменить?";
const std::string kSaveTitle = "Сохранение";
const std::string kSaveFailed = "Не удалось записать файл игры!";
const std::string kSaveFailedTitle = "Игра не сохранена!";
const std::string kDamaged = "Файл сохраненной игры испорчен!";
const std::string kUnreadable = "Не удалось открыть файл сохраненной игры!";
const std::string kError = "Ошибка";

// Zero times gives an empty array, so a suffix built with it can vanish without a special case.
QByteArray Repeat(const QByteArray& line, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// A file as a player's game would leave it: the score, then cells by code.
QByteArray GameBytes(const QByteArray& score, const std::map<int, int>& balls, const QByteArray& eol = "\r\n") {
    // The score goes in as raw bytes: a caller has to pass it already in the file's code page, and
    // already quoted if it holds a comma. With the default line end the result is the score plus 2
    // bytes, then 100 lines of 5 bytes.
    QByteArray out = score + eol;
    for (int k = 1; k <= krb::kCells; ++k) {
        // A cell missing from the map is written as code 0, and a key outside 1 to 100 is never
        // looked up. `{{1, 3}}` gives " 3 " on the first code line and " 0 " on the other 99.
        const auto it = balls.find(k);
        out += " " + QByteArray::number(it == balls.end() ? 0 : it->second) + " " + eol;
    }
    return out;
}

// GoogleTest builds a new fixture for each test and each parameter, so folder, board, recorded
// events and prompts all start fresh. Nothing is carried from one test to the next, only between
// rounds of a loop inside one test.
class GameFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    krb::test::TestMidEnd rig;
    // Bound to a member of `rig`, so it has to stay declared after it: members are initialised in
    // the order of declaration.
    krb::Game& game = rig.rules;
    QString gameFile;  // the path the dialogs would hand over
    krb::test::ScriptedPrompts prompts;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Opening with WriteOnly cuts an existing file to nothing first, which lets the loops below
    // call this again to restore a file. The ASSERTs leave only this helper when they fail; the
    // test that called it goes on, marked as failed.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that is missing or cannot be opened reads as empty bytes, the same as an empty file.
    // Tests that must tell these apart check `entries()` too.
    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden names are listed as well, because the copy that `Save` writes beside the game starts
    // with a dot (".krombiki-"). Without that flag a copy left behind would go unnoticed.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    void useFile(const QString& name) { gameFile = path(name); }

    // Only the listed cells are put; the others keep what they hold. The log is cleared at the end
    // so that a test sees just the events that come after its setup.
    void place(const std::map<int, int>& balls) {
        for (const auto& [cell, code] : balls) game.put(cell, code);
        rig.rec.log.clear();
    }
    // Only cells with a ball get an entry, so one comparison with a map checks all 100 cells, the
    // empty ones included.
    std::map<int, int> balls() const {
        std::map<int, int> out;
        for (int k = 1; k <= krb::kCells; ++k)
            if (game.colourOf(k) != krb::kEmpty) out[k] = game.colourOf(k);
        return out;
    }
    // A ball selected and blinking, as a click leaves it.
    void select(int cell) {
        // The cell must already hold a ball, so `place` comes first. The ASSERTs confirm that the
        // click really selected it and started the blink; otherwise a later check that the blink
        // was stopped would prove nothing.
        game.PoleClick(cell);
        ASSERT_EQ(game.startPole(), cell);
        ASSERT_TRUE(rig.rec.timerOn);
        // Drops the events of the click itself, so that a count of timer events covers only the
        // save or load that follows.
        rig.rec.log.clear();
    }
};

// ---------------------------------------------------------------- Save

struct BytesCase {
    const char* what;
    std::string score;
    std::map<int, int> balls;
    QByteArray expected;
};
// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.what; }

class SaveBytes : public GameFileTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(SaveBytes, WritesTheScoreThenOneCodeLinePerCell) {
    const BytesCase& c = GetParam();
    game.setScore(c.score);
    place(c.balls);
    useFile("g.krb");
    krb::saves::Save(rig, gameFile, prompts);
    // The file is compared as bytes, not read back through the loader, so an error shared by
    // writer and reader cannot cancel itself out here.
    const QByteArray bytes = readFile("g.krb");
    EXPECT_EQ(bytes, c.expected) << c.what;
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaved, kSavedTitle, Icon::Information)}));
}

// In the second case the hex spells "24", then " 3 " for cell 1 and " 0 " for cell 2, each with
// its CR LF. Nine zero lines cover cells 3 to 11, " 1 " is cell 12, 87 zero lines cover 13 to 99
// and " 5 " is cell 100. In the Cyrillic case eight letters become eight bytes of Windows-1251,
// though they take sixteen in this UTF-8 source.
INSTANTIATE_TEST_SUITE_P(
    Positions, SaveBytes,
    ::testing::Values(
        BytesCase{"an empty board", "0", {}, "0\r\n" + Repeat(" 0 \r\n", 100)},
        BytesCase{"blue in cell 1, red in cell 12, lilac in cell 100",
                  "24",
                  {{1, krb::kBlue}, {12, krb::kRed}, {100, krb::kSer}},
                  QByteArray::fromHex("32340d0a" "2033200d0a" "2030200d0a") + Repeat(" 0 \r\n", 9) + " 1 \r\n" +
                      Repeat(" 0 \r\n", 87) + " 5 \r\n"},
        BytesCase{"every colour down column 1", "1234",
                  {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
                  "1234\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n" + Repeat(" 0 \r\n", 95)},
        // A score text from a loaded file goes back in the code page.
        BytesCase{"a Cyrillic score", "Кромбики", {}, "\xca\xf0\xee\xec\xe1\xe8\xea\xe8\r\n" + Repeat(" 0 \r\n", 100)}),
    [](const auto& info) { return krb::test::CaseName(info.param.what); });

// The 502 bytes are the CR LF after the score plus 100 lines of 5 bytes, so a score of "24" makes
// 504. The sum holds for digits, which take one byte each and need no quotes. `SavedGameBytes` is
// called directly, with no file involved.
TEST_F(GameFileTest, AWrittenFileIsTheScoreTextPlus502Bytes) {
    for (const std::string score : {"0", "24", "123456"}) {
        game.setScore(score);
        EXPECT_EQ(krb::saves::SavedGameBytes(game.position()).size(), static_cast<qsizetype>(score.size() + 502))
            << score;
    }
}

struct RoundTripCase {
    const char* what;
    std::string score;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

class SaveAndLoad : public GameFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SaveAndLoad, RestoresTheScoreTextAndEveryCell) {
    // Every seventh cell stays empty and the rest cycle through all five colours: cells 1 to 5 get
    // 4, 2, 5, 3, 1. Neighbouring cells always differ, so a load that slips by a single line
    // cannot go unseen.
    std::map<int, int> position;
    for (int k = 1; k <= krb::kCells; ++k)
        if (k % 7 != 0) position[k] = (k * 3) % 5 + 1;
    game.setScore(GetParam().score);
    place(position);
    useFile("round.krb");
    krb::saves::Save(rig, gameFile, prompts);

    // The load goes into a second, untouched game. Loading back into `rig` would let a load that
    // did nothing pass, because the position is still there.
    krb::test::TestMidEnd other;
    krb::test::ScriptedPrompts quiet;
    krb::saves::LoadS(other, gameFile, quiet);

    EXPECT_EQ(other.rules.score(), GetParam().score) << GetParam().what;
    // ASSERT stops at the first wrong cell; after a shift nearly every cell would be wrong and the
    // output would bury the cause.
    for (int k = 1; k <= krb::kCells; ++k)
        ASSERT_EQ(other.rules.colourOf(k), position.count(k) ? position[k] : 0) << GetParam().what << ", cell " << k;
    EXPECT_TRUE(quiet.shown.empty());
}

// Scores of digits are what the game itself writes; the others can only come
// from a loaded file, and must not shift the cells on the next load.
INSTANTIATE_TEST_SUITE_P(Scores, SaveAndLoad,
                         ::testing::Values(RoundTripCase{"digits", "24"}, RoundTripCase{"a new game", "0"},
                                           RoundTripCase{"Cyrillic", "Кромбики"},
                                           RoundTripCase{"empty", ""},
                                           RoundTripCase{"a comma", "1,2"},
                                           RoundTripCase{"a leading blank", " 5"},
                                           RoundTripCase{"a trailing tab", "5\t"},
                                           RoundTripCase{"a quote inside", "7\"8"},
                                           RoundTripCase{"a line break", "12\r\n34"},
                                           RoundTripCase{"the longest score", std::string(krb::kLongestScore, '9')},
                                           RoundTripCase{"the longest score in quotes",
                                                         std::string(krb::kLongestScore - 4, '9') + ",5"},
                                           RoundTripCase{"an exponent", "1e1100"}),
                         [](const auto& info) { return krb::test::CaseName(info.param.what); });

// What the game writes it reads back: a score the reader would not take
// whole is never saved as a success, and the points of a turn never make the
// score that long.
TEST_F(GameFileTest, AScoreTooLongToReadBackIsNotSavedAndATurnNeverMakesOne) {
    // The limit counts the text as it stands in the file, quotes included. The second score has
    // `kLongestScore - 3` nines and two more characters, and the comma brings two quotes, which
    // makes `kLongestScore + 1`. One nine fewer just fits, as "the longest score in quotes" shows
    // in the round trip above.
    for (const std::string& score : {std::string(krb::kLongestScore + 1, '9'),
                                    std::string(krb::kLongestScore - 3, '9') + ",5"}) {
        prompts.shown.clear();
        game.setScore(score);
        useFile("long.krb");
        krb::saves::Save(rig, gameFile, prompts);
        EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}))
            << score.size() << " bytes";
        // Checked in each round, and it also means the second round meets a free name and gets no
        // question about replacing.
        EXPECT_TRUE(entries().isEmpty());
    }

    // A hand-made score of 1,101 digits, loaded, scored on and saved again.
    writeFile("hand.krb", GameBytes("1e1100", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    useFile("hand.krb");
    prompts.shown.clear();
    krb::saves::LoadS(rig, gameFile, prompts);
    // Loading does not sweep the board, so the run of five reds in cells 1 to 5 is still there and
    // has to be removed by this call.
    game.DelShar();
    EXPECT_TRUE(balls().empty()) << "the run went";
    EXPECT_EQ(game.score(), "1e1100") << "the sum has more digits than a file carries";
    useFile("again.krb");
    krb::saves::Save(rig, gameFile, prompts);
    // Exactly one message since the list was cleared: this also shows that loading the hand-made
    // score raised no complaint.
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaved, kSavedTitle, Icon::Information)}));
    krb::test::TestMidEnd other;
    krb::saves::LoadS(other, gameFile, prompts);
    EXPECT_EQ(other.rules.score(), "1e1100");
}

// No data folder could be named for the player: the save fails with its
// message and writes nothing where the game was started.
TEST_F(GameFileTest, APathWithoutAFolderIsNotSavedTo) {
    // The working folder is moved into the temporary one so that a file written to a bare name
    // would land where `entries()` sees it. It belongs to the whole process, so it is put back
    // before the checks and before the temporary folder is deleted.
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    writeFile("there.krb", "old");
    // One bare name exists there and one does not. Both get the failure message alone: the
    // existing file does not even lead to the question about replacing.
    krb::saves::Save(rig, "there.krb", prompts);
    krb::saves::Save(rig, "new.krb", prompts);
    QDir::setCurrent(here);
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical),
                                          MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
    EXPECT_EQ(entries(), QStringList{"there.krb"});
    EXPECT_EQ(readFile("there.krb"), "old");
}

TEST_F(GameFileTest, AScoreTheFieldRuleCannotCarryLosesItsQuotesNotTheBoard) {
    // A quote at the start opens a quoted value, and a quoted value cannot
    // hold a quote; no file the game loads gives such a score.
    for (const std::string score : {"\"7", "1,\"2"}) {
        game.setScore(score);
        // Balls in the first and the last cell show that the odd score moved no line: a stray
        // quote or an extra value would displace at least one of them.
        place({{1, krb::kRed}, {100, krb::kSer}});
        useFile("q.krb");
        // The second score meets the file left by the first, so only that round is asked about
        // replacing and needs an answer.
        if (QFileInfo::exists(path("q.krb"))) prompts.answers.push_back(true);
        krb::saves::Save(rig, gameFile, prompts);

        krb::test::TestMidEnd other;
        krb::saves::LoadS(other, gameFile, prompts);
        std::string unquoted = score;
        // Every quote goes, not just the first: "1,\"2" is expected back as "1,2", with its comma
        // kept.
        std::erase(unquoted, '"');
        EXPECT_EQ(other.rules.score(), unquoted);
        EXPECT_EQ(other.rules.colourOf(1), krb::kRed) << score;
        EXPECT_EQ(other.rules.colourOf(100), krb::kSer) << score;
    }
}

// Stopping the blink and forgetting the selection belong to the question about replacing. Where no
// question is asked, the player's selected ball must still be selected and blinking, and the timer
// must not even have been stopped and started again.
TEST_F(GameFileTest, ANewNameAsksNothingAndLeavesTheSelection) {
    place({{5, krb::kGreen}});
    select(5);
    useFile("new.krb");
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaved, kSavedTitle, Icon::Information)}));
    EXPECT_EQ(game.startPole(), 5);
    EXPECT_EQ(game.colorOfShar(), krb::kGreen);
    EXPECT_TRUE(rig.rec.timerOn);
    EXPECT_EQ(rig.rec.count(Event::Timer), 0);
}

TEST_F(GameFileTest, AnEmptyGameFileDoesNothing) {
    place({{5, krb::kGreen}});
    select(5);
    // `useFile` is not called, so `gameFile` is still the null string it was built with. This has
    // to be a silent return, with neither a failure message nor a change to the selection.
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(game.startPole(), 5);
    EXPECT_TRUE(rig.rec.timerOn);
}

TEST_F(GameFileTest, ReplacingIsAskedWithTheSelectionForgottenAndTheBlinkStopped) {
    writeFile("old.krb", "old bytes");
    place({{5, krb::kGreen}, {6, krb::kRed}});
    select(5);
    useFile("old.krb");
    prompts.answers = {true};
    // Sampled from inside the prompt, because once `Save` has returned nobody can tell whether the
    // blink stopped before the question or after it.
    bool stoppedWhileAsking = false;
    prompts.whileShown = [&](const krb::test::Shown&) {
        stoppedWhileAsking = !rig.rec.timerOn && game.startPole() == 0 && game.colorOfShar() == 0;
    };
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_TRUE(stoppedWhileAsking);
    EXPECT_EQ(prompts.shown,
              (std::vector{Question(kReplace, kSaveTitle), MessageBox(kSaved, kSavedTitle, Icon::Information)}));
    EXPECT_EQ(readFile("old.krb"), GameBytes("0", {{5, 2}, {6, 1}}));
    EXPECT_EQ(entries(), QStringList{"old.krb"});
}

// The selection is gone even though nothing was saved: it is dropped before the question is put,
// so a "no" does not bring it back.
TEST_F(GameFileTest, AnsweringNoLeavesTheFileByteForByte) {
    const QByteArray old = GameBytes("99", {{1, 1}});
    writeFile("old.krb", old);
    place({{5, krb::kGreen}});
    select(5);
    useFile("old.krb");
    prompts.answers = {false};
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_EQ(readFile("old.krb"), old);
    EXPECT_EQ(prompts.shown, (std::vector{Question(kReplace, kSaveTitle)}));
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_EQ(game.colorOfShar(), 0);
    EXPECT_FALSE(rig.rec.timerOn);
}

TEST_F(GameFileTest, AFullDiskKeepsTheOldFileAndSaysSo) {
    const QByteArray old = GameBytes("99", {{1, 1}});
    writeFile("old.krb", old);
    place({{5, krb::kGreen}});
    useFile("old.krb");
    prompts.answers = {true};
    {
        // The game takes 503 bytes here (a one-digit score plus 502), so a limit of 100 stops the
        // writing part way through. The inner block keeps the limit to the save alone.
        krb::test::FileSizeLimit full(100);
        krb::saves::Save(rig, gameFile, prompts);
    }
    // The old game survives because the new bytes go to a copy first and take the old name only
    // when the copy is complete.
    EXPECT_EQ(readFile("old.krb"), old);
    EXPECT_EQ(prompts.shown,
              (std::vector{Question(kReplace, kSaveTitle), MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
    EXPECT_EQ(entries(), QStringList{"old.krb"});  // no half-written file beside it
}

// The same failure with no old file: there is no question, and neither the new name nor the copy
// may remain.
TEST_F(GameFileTest, AFullDiskLeavesNoHalfFileUnderANewName) {
    useFile("new.krb");
    {
        krb::test::FileSizeLimit full(100);
        krb::saves::Save(rig, gameFile, prompts);
    }
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
}

TEST_F(GameFileTest, AFileThatCannotBeCreatedGetsNoSuccessMessage) {
    // The parent folders do not exist, and `Save` must not create them: the temporary folder is
    // still empty afterwards.
    gameFile = path("missing/dir/x.krb");
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
    EXPECT_TRUE(entries().isEmpty());
}

// Anything under that name counts as existing, a folder too, so the question comes first. A "yes"
// then ends in the failure message, and the folder must not have been removed to make room.
TEST_F(GameFileTest, ADirectoryOfThatNameIsAskedAboutAndStaysADirectory) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.krb"));
    useFile("x.krb");
    prompts.answers = {true};
    krb::saves::Save(rig, gameFile, prompts);
    EXPECT_EQ(prompts.shown,
              (std::vector{Question(kReplace, kSaveTitle), MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
    EXPECT_TRUE(QFileInfo(path("x.krb")).isDir());
}

// Real permissions, as a player's account meets them: a folder that takes no
// new file, a game file that may or may not be written.
struct PermissionCase {
    const char* what;
    bool folderWritable;
    bool fileThere;
    // Has no effect when `fileThere` is false, since there is no file to set the mode on.
    bool fileWritable;
    // Replaced and InPlace both end with the success message and the new bytes; for an existing
    // file only its inode number tells them apart.
    enum { Replaced, InPlace, Failed } outcome;
};
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.what; }

class SavePermissions : public GameFileTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(SavePermissions, WriteWhereTheSystemLetsAndSaySoWhereNot) {
    // Permission bits do not hold back root, so the checks below mean something only under an
    // account that is bound by them. When the helper returns true the rest of the body is skipped.
    if (krb::test::RanAsNobody()) return;
    const PermissionCase& c = GetParam();
    const QByteArray old = GameBytes("99", {{1, 1}});
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = QFile::encodeName(path("g.krb"));
    if (c.fileThere) {
        writeFile("g.krb", old);
        // The file has to be written and given its mode before the folder is closed below, since
        // no file can be created in it after that.
        ASSERT_EQ(chmod(file.constData(), c.fileWritable ? 0644 : 0444), 0);
        prompts.answers = {true};
    }
    struct stat before {};
    if (c.fileThere) {
        ASSERT_EQ(stat(file.constData(), &before), 0);
    }
    // Mode 0555 forbids creating, renaming or deleting entries in the folder, yet a file already
    // in it can still be written if its own mode allows. That difference is what the in-place case
    // rests on.
    ASSERT_EQ(chmod(folder.constData(), c.folderWritable ? 0755 : 0555), 0);
    game.setScore("24");
    place({{5, krb::kGreen}});
    useFile("g.krb");
    krb::saves::Save(rig, gameFile, prompts);
    // Restored before any check: the temporary folder could not delete its contents while it is
    // closed to writing.
    chmod(folder.constData(), 0755);

    const bool written = c.outcome != PermissionCase::Failed;
    // Only the last prompt is compared, because the cases with an existing file can show the
    // question before it.
    EXPECT_EQ(prompts.shown.back(), written ? MessageBox(kSaved, kSavedTitle, Icon::Information)
                                            : MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical));
    // A failed save must leave the old bytes if there was a file. If there was none, the empty
    // array stands for no file, and the list of entries below confirms that.
    EXPECT_EQ(readFile("g.krb"),
              written ? krb::saves::SavedGameBytes(game.position()) : c.fileThere ? old : QByteArray());
    EXPECT_EQ(entries(), c.fileThere || written ? QStringList{"g.krb"} : QStringList{});
    // The inode must be unchanged after a failed save as well as after a write in place; a new
    // number is expected only for Replaced.
    struct stat after {};
    if (c.fileThere) {
        ASSERT_EQ(stat(file.constData(), &after), 0);
        // A replace puts a new file in the old one's place; a write in place
        // keeps the file itself.
        EXPECT_EQ(after.st_ino == before.st_ino, c.outcome != PermissionCase::Replaced);
    }
}

// In the last case the folder alone would permit a rename over the read only file, because a
// rename needs no right to write the file it replaces. The failure expected there means that
// `Save` goes by the file's own mode too.
INSTANTIATE_TEST_SUITE_P(
    Folders, SavePermissions,
    ::testing::Values(
        PermissionCase{"a game in a writable folder is replaced whole", true, true, true, PermissionCase::Replaced},
        PermissionCase{"a new game in a writable folder", true, false, true, PermissionCase::Replaced},
        PermissionCase{"a writable game in a read only folder is written in place", false, true, true,
                       PermissionCase::InPlace},
        PermissionCase{"a new game in a read only folder cannot be made", false, false, true, PermissionCase::Failed},
        PermissionCase{"a read only game in a read only folder", false, true, false, PermissionCase::Failed},
        PermissionCase{"a read only game in a writable folder", true, true, false, PermissionCase::Failed}),
    [](const auto& info) { return krb::test::CaseName(info.param.what); });

// ---------------------------------------------------------------- LoadS

TEST_F(GameFileTest, LoadingStopsTheBlinkThenPutsEveryCellOnceWithoutASweep) {
    // Five reds in a column: a run the next turn's sweep would take, not the load.
    writeFile("run.krb", GameBytes("24", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {50, 4}}));
    // Neither cell has a ball in the file, so both must be emptied by the load. Cell 60 is also
    // the selected one, which brings the stopping of the timer into the expected log.
    place({{60, krb::kBlue}, {70, krb::kGreen}});
    select(60);
    useFile("run.krb");
    krb::saves::LoadS(rig, gameFile, prompts);

    // The file is read whole before the board takes it: every cell changes
    // once, to what the file holds.
    std::vector<Event> expected;
    // The order is part of the check: the blink stops first, so no tick can touch a ball that is
    // being replaced, and the score comes after the last cell. Cell 60 gets a single event with 0,
    // not a clearing followed by a second write.
    expected.push_back(krb::test::TimerEv(false));
    for (int k = 1; k <= 100; ++k)
        expected.push_back(krb::test::CellEv(k, k <= 5 ? 1 : (k == 50 ? 4 : 0)));
    expected.push_back(krb::test::ScoreEv("24"));
    EXPECT_EQ(rig.rec.log, expected);  // no pause, no cue, nothing removed

    EXPECT_EQ(game.score(), "24");
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_EQ(game.colorOfShar(), 0);
    EXPECT_TRUE(prompts.shown.empty());
}

// Reading alone: what was read and what kept the file from being read whole,
// with the board untouched; the message is the caller's.
TEST_F(GameFileTest, ReadingGivesWhatWasReadAndTheDamage) {
    using Damage = krb::saves::SavedGame::Damage;
    writeFile("good.krb", GameBytes("24", {{1, 3}, {100, 5}}));
    writeFile("short.krb", GameBytes("24", {{1, 3}, {60, 2}}).left(4 + 50 * 5));  // the score and 50 codes
    writeFile("empty.krb", "");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.krb"));
    struct Case {
        const char* what;
        QString path;
        Damage damage;
        // Empty means that no score was read at all, which differs from a score that was read and
        // is an empty text.
        std::optional<std::string> score;
        std::map<int, int> balls;
    };
    // A null path counts as Missing, like a file that is gone, while a folder is Unreadable. The
    // difference matters to the player: `LoadS` says nothing about the first and shows a message
    // for the second.
    const Case cases[] = {
        {"a good game", path("good.krb"), Damage::None, "24", {{1, 3}, {100, 5}}},
        {"a game that ends early", path("short.krb"), Damage::EndsEarly, "24", {{1, 3}}},
        {"an empty file", path("empty.krb"), Damage::EndsEarly, std::nullopt, {}},
        {"no such file", path("gone.krb"), Damage::Missing, std::nullopt, {}},
        {"no path", QString(), Damage::Missing, std::nullopt, {}},
        {"a folder", path("folder.krb"), Damage::Unreadable, std::nullopt, {}},
    };
    // One ball on the board, so that a read which cleared or filled the board would show.
    place({{7, krb::kRed}});
    for (const Case& c : cases) {
        const krb::saves::SavedGame read = krb::saves::ReadSavedGame(c.path);
        EXPECT_EQ(read.damage, c.damage) << c.what;
        EXPECT_EQ(read.scoreRead ? std::optional(read.position.score) : std::nullopt, c.score) << c.what;
        std::map<int, int> balls;
        for (int k = 1; k <= krb::kCells; ++k)
            if (read.position.codes[k] != krb::kEmpty) balls[k] = read.position.codes[k];
        EXPECT_EQ(balls, c.balls) << c.what;
    }
    EXPECT_TRUE(rig.rec.log.empty()) << "reading changes nothing on the board";
    EXPECT_EQ(balls(), (std::map<int, int>{{7, krb::kRed}}));
}

TEST_F(GameFileTest, AMissingFileLeavesAnEmptyBoardAndNoMessage) {
    // A score other than the starting one shows that it is kept: with no file there is nothing to
    // replace it, although the board is emptied.
    game.setScore("17");
    place({{60, krb::kBlue}, {70, krb::kGreen}});
    select(60);
    useFile("gone.krb");
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(game.score(), "17");
    EXPECT_TRUE(prompts.shown.empty());
    // The selection went with the board: the next click on a free cell
    // sends no ball from nowhere, and the blink is off.
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_EQ(game.colorOfShar(), 0);
    EXPECT_FALSE(rig.rec.timerOn);
    game.PoleClick(33);
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(game.score(), "17");
}

struct CodeCase {
    QByteArray line;
    int code;
};
// Printed in hex because some of the lines hold a NUL or bytes that are not valid text.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '[' << c.line.toHex(' ').constData() << ']'; }

class CodeLines : public GameFileTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeLines, OneToFiveAsANumberIsABallAnythingElseAnEmptyCell) {
    const CodeCase& c = GetParam();
    // Cell 1 holds the case; cell 2 a brown ball shows that the line was one value.
    writeFile("c.krb", "0\r\n" + c.line + "\r\n 4 \r\n" + Repeat(" 0 \r\n", 98));
    useFile("c.krb");
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_EQ(game.colourOf(1), c.code) << c.line.toHex(' ').constData();
    EXPECT_EQ(game.colourOf(2), krb::kBrown) << c.line.toHex(' ').constData();
    EXPECT_EQ(balls().size(), c.code == 0 ? 1u : 2u);
    // A value that is no ball code is not damage: the cell stays empty and the load carries on
    // without a message.
    EXPECT_TRUE(prompts.shown.empty());
}

// The value is read as a number, so "03", "3.0" and "+3" all give 3, while "3.5", "0x3" and "3x"
// give an empty cell. "3 3" is one value with a blank inside, not two. The length given with "3\0"
// is needed to keep the NUL in the array.
INSTANTIATE_TEST_SUITE_P(
    Values, CodeLines,
    ::testing::Values(CodeCase{"1", 1}, CodeCase{"2", 2}, CodeCase{"3", 3}, CodeCase{"4", 4}, CodeCase{"5", 5},
                      CodeCase{" 3 ", 3}, CodeCase{"3 ", 3}, CodeCase{"\t3\t", 3}, CodeCase{"03", 3},
                      CodeCase{"3.0", 3}, CodeCase{"+3", 3}, CodeCase{"\"3\"", 3}, CodeCase{"\" 3 \"", 3},
                      CodeCase{"0", 0}, CodeCase{"6", 0}, CodeCase{"", 0}, CodeCase{"-3", 0}, CodeCase{"3.5", 0},
                      CodeCase{"x", 0}, CodeCase{"3x", 0}, CodeCase{"0x3", 0}, CodeCase{"nan", 0},
                      CodeCase{"inf", 0}, CodeCase{"1e999", 0}, CodeCase{"+", 0}, CodeCase{"3 3", 0},
                      CodeCase{QByteArray("3\0", 2), 0}, CodeCase{"\xff", 0}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

// Files that are not what `Save` writes, each with what the board and the
// score must show afterwards, and whether the damage is told.
struct DamageCase {
    const char* what;
    QByteArray bytes;
    std::string score;          // the score afterwards ("17" before)
    std::map<int, int> balls;   // the board afterwards
    bool damaged;               // "Файл сохраненной игры испорчен!" shown
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

// Both ends are included: `Column(1, 50, 2)` puts code 2 in cells 1 to 50.
std::map<int, int> Column(int first, int last, int code) {
    std::map<int, int> out;
    for (int k = first; k <= last; ++k) out[k] = code;
    return out;
}

class DamagedFiles : public GameFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, NeverCrashAndLoadWhatCanBeLoaded) {
    const DamageCase& c = GetParam();
    writeFile("d.krb", c.bytes);
    game.setScore("17");
    // No case expects a blue ball in cell 99, so whatever the damage, this one must be gone after
    // the load.
    place({{99, krb::kBlue}});
    useFile("d.krb");
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_EQ(game.score(), c.score) << c.what;
    EXPECT_EQ(balls(), c.balls) << c.what;
    if (c.damaged) {
        EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kDamaged, kError, Icon::Critical)})) << c.what;
    } else {
        EXPECT_TRUE(prompts.shown.empty()) << c.what;
    }
}

const std::map<int, int> kSample{{1, 3}, {11, 1}, {100, 5}};

// A comma separates values as a line end does, so "24," followed by 100 ones is a whole game.
// `mid(3)` cuts the "x" and its CR LF to make room for the quoted score. In the binary case the
// first of 101 lines is the score: its byte FE becomes a two-byte letter, four bytes in all. A
// value past the length bound ends the reading, but the values before it are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFiles,
    ::testing::Values(
        DamageCase{"an empty file", "", "17", {}, true},
        DamageCase{"only the score", "24\r\n", "24", {}, true},
        DamageCase{"the score and 50 codes", "24\r\n" + Repeat(" 2 \r\n", 50), "24", Column(1, 50, 2), true},
        DamageCase{"LF-only lines", GameBytes("24", kSample, "\n"), "24", kSample, false},
        DamageCase{"no line end after the last code", GameBytes("24", kSample).chopped(2), "24", kSample, false},
        DamageCase{"lines after line 101", GameBytes("24", kSample) + Repeat(" 1 \r\n", 50) + "junk", "24", kSample,
                   false},
        DamageCase{"every value on one line", "24," + Repeat("1,", 99) + "1\r\n", "24", Column(1, 100, 1), false},
        DamageCase{"a quoted score with a comma", "\"1,2\"\r\n" + GameBytes("x", kSample).mid(3), "1,2", kSample,
                   false},
        DamageCase{"NULs and binary bytes on every line", Repeat(QByteArray("\0\x01\xfe\r\n", 5), 101),
                   std::string("\0\x01ю", 4), {}, false},
        DamageCase{"a code past the length bound", "24\r\n 3 \r\n" + QByteArray(5000, 'x') + "\r\n", "24",
                   {{1, 3}}, true},
        DamageCase{"a score past the length bound", QByteArray(5000, '9') + "\r\n 3 \r\n", "17", {}, true},
        DamageCase{"an unclosed quote swallowing the rest", "24\r\n\"3\r\n" + Repeat(" 1 \r\n", 99), "24", {}, true},
        DamageCase{"a Cyrillic score", GameBytes("\xca\xf0\xee\xec\xe1\xe8\xea\xe8", kSample), "Кромбики", kSample,
                   false}),
    [](const auto& info) { return krb::test::CaseName(info.param.what); });

TEST_F(GameFileTest, OneLineOfHundredsOfMegabytesIsDamageNotAHang) {
    {
        // The block closes the file before it is loaded.
        QFile f(path("huge.krb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 300 times 1,048,576 bytes, nearly all of them taking no disk space. With no separator in
        // it the whole file is one value, and the load finishes quickly only if the reader gives
        // up at its length bound.
        ASSERT_TRUE(f.resize(300LL << 20));  // sparse: NULs without a line end
    }
    game.setScore("17");
    useFile("huge.krb");
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_EQ(game.score(), "17");
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kDamaged, kError, Icon::Critical)}));
}

TEST_F(GameFileTest, AGoodGameFollowedByGigabytesLoadsLikeTheGameAlone) {
    {
        QFile f(path("long.krb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray good = GameBytes("24", kSample);
        ASSERT_EQ(f.write(good), good.size());
        // The LL is needed: 5 shifted by 30 is 5,368,709,120, too large for a 32-bit int. The
        // reader has to stop after the score and 100 codes, since going on would meet one endless
        // value and report damage.
        ASSERT_TRUE(f.resize(5LL << 30));  // sparse
    }
    useFile("long.krb");
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_EQ(game.score(), "24");
    EXPECT_EQ(balls(), kSample);
    EXPECT_TRUE(prompts.shown.empty());
}

// The order matters: `UnreadableName` uses the value as an index into its list of names.
enum class Unreadable { Directory, Pipe, NoPermission };
void PrintTo(Unreadable u, std::ostream* os) { *os << static_cast<int>(u); }

class UnreadableFiles : public GameFileTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFiles, LeaveAnEmptyBoardTheScoreAndSaySo) {
    const QString name = "x.krb";
    const QByteArray native = QFile::encodeName(path(name));
    switch (GetParam()) {
    case Unreadable::Directory:
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        break;
    case Unreadable::Pipe:  // opening it would wait for a writer for ever
        // If `LoadS` opened the pipe the test would hang instead of failing, so the kind of file
        // has to be checked without a blocking open.
        ASSERT_EQ(mkfifo(native.constData(), 0644), 0);
        break;
    case Unreadable::NoPermission:
        if (krb::test::RanAsNobody()) return;
        writeFile(name, GameBytes("24", kSample));
        // The mode need not be restored: deleting a file takes rights on its folder, not on the
        // file.
        ASSERT_EQ(chmod(native.constData(), 0), 0);
        break;
    }
    game.setScore("17");
    place({{60, krb::kBlue}});
    select(60);
    useFile(name);
    krb::saves::LoadS(rig, gameFile, prompts);
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(game.score(), "17");
    EXPECT_FALSE(rig.rec.timerOn);
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kUnreadable, kError, Icon::Critical)}));
}

std::string UnreadableName(const ::testing::TestParamInfo<Unreadable>& info) {
    // Has to follow the order of the enum, with one name for each value.
    static const char* const names[] = {"Directory", "Pipe", "NoPermission"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFiles,
                         ::testing::Values(Unreadable::Directory, Unreadable::Pipe, Unreadable::NoPermission),
                         UnreadableName);

// ------------------------------------------- Save and load on a failing disk

const std::string kUnconfirmed = "Игра записана в файл, но система не подтвердила, что она сохранена на диске!";

// The look for an old game under the name fails (a failing disk): that is
// no answer, and the old game is never replaced without the question.
TEST_F(GameFileTest, ALookThatCannotTellNeverReplacesWithoutTheQuestion) {
    const QByteArray old = GameBytes("99", {{1, 1}});
    // EACCES and ENOSPC are tried beside EIO because no error of this look may be taken to mean
    // that the name is free.
    for (const int error : {EIO, ENOSPC, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        prompts.shown.clear();
        writeFile("old.krb", old);
        place({{5, krb::kGreen}});
        useFile("old.krb");
        {
            // The fault hits the access call on a path with this name, so `Save` cannot learn
            // whether the old game exists although it does.
            krb::test::FileFaults faults(krb::test::FileFaults::Of(krb::textfiles::Call::Access, "old.krb", error));
            krb::saves::Save(rig, gameFile, prompts);
            // Without this the test could pass with the fault never reached, for instance if the
            // look were made with another call.
            EXPECT_TRUE(faults.hit()) << "the look was never made";
        }
        EXPECT_EQ(readFile("old.krb"), old);
        // The failure message stands alone: with no answer about the old file, `Save` gives up
        // before putting the question.
        EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical)}));
        EXPECT_EQ(entries(), QStringList{"old.krb"});
    }
}

// What the player is told is what the file holds: a failure before the new
// file took the old one's name leaves the old game and says it is not
// saved; a write in place whose fsync or close failed holds the new game,
// and says it is written but unconfirmed.
TEST_F(GameFileTest, WhatIsToldIsWhatTheFileHolds) {
    using krb::textfiles::Call;
    using Fault = krb::test::FileFaults::Fault;
    struct Case {
        const char* what;
        bool inPlace;  // the folder takes no new file
        Call call;
        krb::test::Shown told;
        bool newGame;
    };
    const Case cases[] = {
        {"the copy's fsync", false, Call::Fsync, MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical), false},
        {"the copy's close", false, Call::Close, MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical), false},
        {"the rename", false, Call::Rename, MessageBox(kSaveFailed, kSaveFailedTitle, Icon::Critical), false},
        {"in place, the fsync", true, Call::Fsync, MessageBox(kUnconfirmed, kSaveTitle, Icon::Warning), true},
        {"in place, the close", true, Call::Close, MessageBox(kUnconfirmed, kSaveTitle, Icon::Warning), true},
    };
    const QByteArray old = GameBytes("99", {{1, 1}});
    place({{5, krb::kGreen}});
    const QByteArray saved = GameBytes("0", {{5, 2}});
    useFile("old.krb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.shown.clear();
        // Written anew each round, because the in-place cases leave the new game in the file.
        writeFile("old.krb", old);
        prompts.answers = {true};
        {
            // The copy beside the file, or the file itself in place.
            const std::string on = c.inPlace ? "/old.krb" : "/.krombiki-";
            Fault fault = krb::test::FileFaults::Of(c.call, on, EIO);
            struct Both : krb::textfiles::CallWatch {
                bool inPlace;
                krb::test::FileFaults* fault;
                // Runs before each watched file call; the value returned is the error the call
                // fails with, and 0 lets it go ahead. Refusing to open the copy with EROFS
                // imitates a folder that takes no new file, which pushes `Save` into writing in
                // place. Every other call is left to the fault.
                int before(Call call, const char* p) override {
                    const std::string path(p);
                    if (inPlace && call == Call::Open && path.find("/.krombiki-") != std::string::npos) return EROFS;
                    return fault->before(call, p);
                }
            } both;
            krb::test::FileFaults faults(fault);
            both.inPlace = c.inPlace;
            both.fault = &faults;
            // Installed only after `faults` exists and both fields of the watch are set, since
            // they have no initial values and any file call would read them. `both` is declared
            // before `faults`, so it is destroyed after it.
            krb::textfiles::SetCallWatch(&both);
            krb::saves::Save(rig, gameFile, prompts);
            EXPECT_TRUE(faults.hit()) << "the call was never made";
        }
        EXPECT_EQ(prompts.shown, (std::vector{Question(kReplace, kSaveTitle), c.told}));
        // The message and the bytes are checked together: after a failed fsync or close in place
        // the new game is already in the file, so "not saved" would be false, and so would plain
        // success.
        EXPECT_EQ(readFile("old.krb"), c.newGame ? saved : old);
        EXPECT_EQ(entries(), QStringList{"old.krb"});
    }
}

// A game whose file cannot be looked up (a failing disk) is not a game that
// went between the list and the OK: the player hears that it could not be
// opened.
TEST_F(GameFileTest, AGameThatCannotBeLookedUpIsToldNotTakenForGone) {
    writeFile("q.krb", GameBytes("24", {{1, 1}}));
    game.setScore("17");
    useFile("q.krb");
    {
        // The error comes from the stat call, the step that tells a missing file from one that is
        // there. An EIO must lead to the unreadable message, not to the silence that a missing
        // file gets.
        krb::test::FileFaults faults(krb::test::FileFaults::Of(krb::textfiles::Call::Stat, "q.krb", EIO));
        krb::saves::LoadS(rig, gameFile, prompts);
        EXPECT_TRUE(faults.hit());
    }
    // The board is emptied and the score kept, as for the other files that cannot be read.
    EXPECT_TRUE(balls().empty());
    EXPECT_EQ(game.score(), "17");
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox(kUnreadable, kError, Icon::Critical)}));
}

}  // namespace
