#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSysInfo>
#include <ctime>

#include "tests/support/as_nobody.h"

#include "records/name_validator.h"
#include "tests/records/records_support.h"

namespace krb::records {
namespace {

using test::Cp1251;
using test::ReadAll;
using test::Table;
using test::Tens;
using test::WriteAll;

class RecordsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return RecordsPath(dir.path()); }
};

TEST_F(RecordsFile, LiesInTheProgramDirectoryUnderItsOwnName) {
    EXPECT_EQ(RecordsPath("/opt/krb"), QString("/opt/krb/records"));
}

TEST_F(RecordsFile, HoldsTwentyLinesWithNothingAdded) {
    const RecordTable table = Table({{"Вася", "120"}});
    ASSERT_TRUE(WriteRecords(path(), table));
    QByteArray expected = Cp1251("Вася") + "\r\n120\r\n";
    for (int i = 1; i < 10; ++i) expected += "\r\n0\r\n";
    const QByteArray bytes = ReadAll(path());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count("\r\n"), 20);
    EXPECT_EQ(ReadRecords(path()), table);
}

TEST_F(RecordsFile, RewritingReplacesTheOldTable) {
    ASSERT_TRUE(WriteRecords(path(), test::Tens()));
    const RecordTable shorter = Table({{"Оля", "12"}});
    ASSERT_TRUE(WriteRecords(path(), shorter));
    EXPECT_EQ(ReadAll(path()), RecordsBytes(shorter));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"records"});
}

// Each value in row 4, the rows around it plain: the line it makes, and the
// whole table read back.
TEST_F(RecordsFile, ValuesTheFieldRuleWouldBreakGoBetweenQuotes) {
    struct Case {
        QString name, score;
        QByteArray nameLine, scoreLine;  // without CR LF
        QString scoreBack;               // the score as it reads back
    };
    const Case cases[] = {
        {"Вася", "38", Cp1251("Вася"), "38", "38"},
        {"Анна Мария", "7", Cp1251("Анна Мария"), "7", "7"},
        {"", "0", "", "0", "0"},
        {"О'Нил-2 №1", "5", Cp1251("О'Нил-2 №1"), "5", "5"},
        {"Петров, Иван", "40", Cp1251("\"Петров, Иван\""), "40", "40"},
        {" Вася", "40", Cp1251("\" Вася\""), "40", "40"},
        {"Вася  ", "40", Cp1251("\"Вася  \""), "40", "40"},
        {"   ", "40", "\"   \"", "40", "40"},
        {",", "40", "\",\"", "40", "40"},
        // Score texts that only a damaged saved game gives.
        {"x", " 12 ", "x", "\" 12 \"", " 12 "},
        {"x", "1,5", "x", "\"1,5\"", "1,5"},
        {"x", "1\"2", "x", "1\"2", "1\"2"},
        {"x", "\"12", "x", "\"12\"", "12"},  // a leading quote cannot be carried
        {"x", "1\r\n2", "x", "\"1\r\n2\"", "1\r\n2"},
    };
    // The lines of the rows of `test::Tens()` from `from` up to `to`.
    auto tens = [](int from, int to) {
        QByteArray lines;
        for (int i = from; i < to; ++i) lines += QByteArray(1, char('A' + i)) + "\r\n" + QByteArray::number(100 - 10 * i) + "\r\n";
        return lines;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name.toStdString() + " / " + k.score.toStdString());
        RecordTable table = test::Tens();
        table[4] = RecordRow{k.name, k.score};
        ASSERT_TRUE(WriteRecords(path(), table));
        EXPECT_EQ(ReadAll(path()), tens(0, 4) + k.nameLine + "\r\n" + k.scoreLine + "\r\n" + tens(5, 10));
        RecordTable back = table;
        back[4].score = k.scoreBack;
        EXPECT_EQ(ReadRecords(path()), back);
    }
}

// Names drawn from every character Windows-1251 holds and a few it does not,
// blanks, commas and quotes more often than the rest: each one the name box
// takes comes back from the file exactly as it was typed.
TEST_F(RecordsFile, EveryNameTheBoxTakesReadsBack) {
    QString alphabet;
    for (int b = 1; b < 256; ++b) alphabet += textfiles::FromCp1251(QByteArray(1, static_cast<char>(b)));
    alphabet += QString::fromUtf8("中ü☺\u2028");
    alphabet += QString("  ,,\"\t ");
    NameValidator validator;
    std::mt19937 random(20240601);
    int taken = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        RecordTable table;
        for (RecordRow& row : table) {
            QString name;
            do {
                name.clear();
                const int length = static_cast<int>(random() % (kNameLength + 1));
                for (int n = 0; n < length; ++n) name += alphabet[static_cast<int>(random() % alphabet.size())];
                int pos = 0;
                QString checked = name;
                if (validator.validate(checked, pos) == QValidator::Acceptable) break;
                ++refused;
            } while (true);
            ++taken;
            row = RecordRow{name, QString::number(random() % 1000)};
        }
        ASSERT_TRUE(WriteRecords(path(), table));
        const RecordTable back = ReadRecords(path());
        for (int i = 0; i < 10; ++i) ASSERT_EQ(back[i].name, table[i].name) << "row " << i;
        ASSERT_EQ(back, table);
    }
    EXPECT_EQ(taken, 3000);
    EXPECT_GT(refused, 100);  // the alphabet really offered what the box refuses
}

// What the rows show after reading a file the game did not write.
TEST_F(RecordsFile, DamagedFilesGiveTheRowsReadAndFreshOnes) {
    struct Case {
        const char* what;
        QByteArray bytes;
        RecordTable expected;
    };
    QByteArray thirty;
    for (int i = 0; i < 15; ++i) thirty += "n" + QByteArray::number(i) + "\r\n" + QByteArray::number(i) + "\r\n";
    RecordTable firstTen;
    for (int i = 0; i < 10; ++i) firstTen[i] = RecordRow{"n" + QString::number(i), QString::number(i)};
    const QByteArray binary("\x00\x01\xff\xfe\r\n\x98\x1a\r\n", 10);
    // An older game could write a score of more digits than the reader
    // takes ("1e1100" scored on): the other nine rows still read.
    const RecordTable tensButFirst = [] {
        RecordTable t = test::Tens();
        t[0] = RecordRow{};
        return t;
    }();
    QByteArray longScoreFirst = RecordsBytes(test::Tens());
    longScoreFirst.replace("100\r\n", "1" + QByteArray(1100, '0') + "10\r\n");

    const Case cases[] = {
        {"empty", "", RecordTable{}},
        {"short", Cp1251("Вася\r\n40\r\nПетя\r\n"), Table({{"Вася", "40"}, {"Петя", "0"}})},
        {"no end of the last line", Cp1251("Оля\r\n15"), Table({{"Оля", "15"}})},
        {"LF alone", "a\n10\nb\n5\n", Table({{"a", "10"}, {"b", "5"}})},
        {"CR alone", "a\r10\rb\r5\r", Table({{"a", "10"}, {"b", "5"}})},
        {"long", thirty, firstTen},
        {"a comma splits a line", "a,b\r\n10\r\n", Table({{"a", "b"}, {"10", "0"}})},
        {"blanks around values", "  a b \t\r\n\t 10  \r\n", Table({{"a b", "10"}})},
        {"a quote left open", "\"abc\r\n10\r\n", Table({{"abc\r\n10\r\n", "0"}})},
        // A value past the reader's bound costs its own row only.
        {"a name past the bound", "a\r\n1\r\n" + QByteArray(5000, 'x') + "\r\n2\r\nc\r\n3\r\n",
         Table({{"a", "1"}, {"", "0"}, {"c", "3"}})},
        {"a score past the bound in the first row", longScoreFirst, tensButFirst},
        {"a quoted score past the bound, with line breaks", "a\r\n\"" + QByteArray(3000, '7') + "\r\n" +
             QByteArray(3000, '7') + "\"\r\nb\r\n5\r\n",
         Table({{"", "0"}, {"b", "5"}})},
        {"two rows past the bound", "a\r\n" + QByteArray(2000, '1') + "\r\n" + QByteArray(2000, 'b') +
             "\r\n2\r\nc\r\n3\r\n",
         Table({{"", "0"}, {"", "0"}, {"c", "3"}})},
        {"binary", binary,
         Table({{textfiles::FromCp1251(QByteArray("\x00\x01\xff\xfe", 4)),
                 textfiles::FromCp1251(QByteArray("\x98\x1a", 2))}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        WriteAll(path(), k.bytes);
        EXPECT_EQ(ReadRecords(path()), k.expected);
    }
}

TEST_F(RecordsFile, AFileThatCannotBeReadGivesTheFreshTable) {
    EXPECT_EQ(ReadRecords(path()), RecordTable{}) << "missing";

    ASSERT_TRUE(QDir(dir.path()).mkdir("records"));
    EXPECT_EQ(ReadRecords(path()), RecordTable{}) << "a directory";
    ASSERT_TRUE(QDir(dir.path()).rmdir("records"));

    // Gigabytes of NUL bytes without a line end: the reading stops at the
    // field reader's bound instead of taking the whole file.
    QFile huge(path());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(3LL << 30));
    huge.close();
    EXPECT_EQ(ReadRecords(path()), RecordTable{}) << "sparse";
}

TEST_F(RecordsFile, AFailedWriteIsReported) {
    EXPECT_FALSE(WriteRecords(RecordsPath(dir.filePath("no such directory")), test::Tens()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("records"));
    EXPECT_FALSE(WriteRecords(path(), test::Tens()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// A disk that fills up in the middle of the write: the file-size limit makes
// every write past a few bytes fail, as a full disk would.
TEST_F(RecordsFile, AFullDiskLeavesTheOldTableWhole) {
    const RecordTable old = Table({{"Вася", "38"}});
    ASSERT_TRUE(WriteRecords(path(), old));
    const QByteArray oldBytes = ReadAll(path());

    RecordTable bigger;
    for (RecordRow& row : bigger) row = RecordRow{QString(kNameLength, QChar(u'Ж')), "1000"};

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = WriteRecords(path(), bigger);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path()), oldBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"records"}) << "no half-written file is left";
}

// Real permissions, as a player's account meets them: the table is written
// whole where the folder takes a new file, in place where only the file
// itself may be written, and a failure is reported only where neither works.
TEST_F(RecordsFile, WrittenWhereverTheSystemLets) {
    if (test::RanAsNobody()) return;
    struct Case {
        const char* what;
        bool folderWritable, fileThere, fileWritable;
        enum { Replaced, InPlace, Failed } outcome;
    };
    const Case cases[] = {
        {"a file in a writable folder", true, true, true, Case::Replaced},
        {"no file yet in a writable folder", true, false, true, Case::Replaced},
        {"a writable file in a read-only folder", false, true, true, Case::InPlace},
        {"no file in a read-only folder", false, false, true, Case::Failed},
        {"a read-only file in a read-only folder", false, true, false, Case::Failed},
        {"a read-only file in a writable folder", true, true, false, Case::Failed},
    };
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = QFile::encodeName(path());
    const RecordTable old = Table({{"Вася", "38"}});
    const RecordTable fresh = Table({{"Оля", "120"}, {"Вася", "38"}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(path());
        struct stat before {};
        if (k.fileThere) {
            ASSERT_TRUE(WriteRecords(path(), old));
            ASSERT_EQ(chmod(file.constData(), k.fileWritable ? 0644 : 0444), 0);
            ASSERT_EQ(stat(file.constData(), &before), 0);
        }
        ASSERT_EQ(chmod(folder.constData(), k.folderWritable ? 0755 : 0555), 0);
        const bool written = WriteRecords(path(), fresh);
        chmod(folder.constData(), 0755);

        EXPECT_EQ(written, k.outcome != Case::Failed);
        EXPECT_EQ(ReadAll(path()), written ? RecordsBytes(fresh) : k.fileThere ? RecordsBytes(old) : QByteArray());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  k.fileThere || written ? QStringList{"records"} : QStringList{});
        if (k.fileThere) {
            struct stat after {};
            ASSERT_EQ(stat(file.constData(), &after), 0);
            EXPECT_EQ(after.st_ino == before.st_ino, k.outcome != Case::Replaced) << "replaced or written in place";
        }
        chmod(file.constData(), 0644);
    }
}

// The write at the end of a game reads the file again: what another game
// wrote since the load step read it is kept, and the score enters it.
TEST_F(RecordsFile, TheEndOfAGameKeepsWhatAnotherGameWroteMeanwhile) {
    struct Case {
        const char* what;
        bool fileBefore;
        enum { Untouched, Rewritten, Removed } meanwhile;
        RecordTable expected;  // what is written: the table shown, or the fresh one with the score
    };
    const RecordTable shown = Table({{"Показано", "1"}});  // stands for the table as the load step entered it
    RecordTable rewritten = Tens();
    EnterScore(rewritten, "75", "Борис");
    EnterScore(rewritten, "55", "P");
    const Case cases[] = {
        {"the file as the load step read it", true, Case::Untouched, shown},
        {"no file then, none now", false, Case::Untouched, shown},
        {"another game wrote it", true, Case::Rewritten, rewritten},
        {"another game made it", false, Case::Rewritten, Table({{"Борис", "75"}, {"P", "55"}})},
        {"it was removed", true, Case::Removed, Table({{"P", "55"}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(path());
        if (k.fileBefore) {
            ASSERT_TRUE(WriteRecords(path(), Tens()));
        }
        const RecordsRead before = ReadRecordsFile(path());
        EXPECT_EQ(before.table, k.fileBefore ? Tens() : RecordTable{});
        if (k.meanwhile == Case::Rewritten) {
            RecordTable other = before.table;
            EnterScore(other, "75", "Борис");
            ASSERT_TRUE(WriteRecords(path(), other));
        } else if (k.meanwhile == Case::Removed) {
            QFile::remove(path());
        }
        RecordTable written;
        EXPECT_EQ(WriteAfterGame(path(), before, shown, "55", "P", &written), textfiles::WriteResult::Done);
        EXPECT_EQ(written, k.expected);
        EXPECT_EQ(ReadRecords(path()), k.expected);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"records"}) << "no lock left";
    }
}

// What the game writes it reads back: a table whose value the reader would
// not take whole is not written, and the old table stays.
TEST_F(RecordsFile, ATableThatWouldNotReadBackIsNotWritten) {
    ASSERT_TRUE(WriteRecords(path(), Tens()));
    const QByteArray old = ReadAll(path());
    RecordTable longest = Tens();
    longest[3].score = QString(1023, '9');
    longest[4].score = QString(1019, '9') + ",5";
    ASSERT_TRUE(WriteRecords(path(), longest));
    EXPECT_EQ(ReadRecords(path()), longest);
    ASSERT_TRUE(WriteRecords(path(), Tens()));
    for (const QString& score : {QString(1024, '9'), QString(1022, '9') + ",5"}) {
        RecordTable table = Tens();
        table[0].score = score;
        EXPECT_FALSE(WriteRecords(path(), table)) << score.size();
        EXPECT_EQ(ReadAll(path()), old);
    }
}

// Another game's table of the very same size is told by its bytes: its
// score is not lost at this game's write.
TEST_F(RecordsFile, AnotherGamesTableOfTheSameSizeIsToldByItsBytes) {
    ASSERT_TRUE(WriteRecords(path(), Tens()));
    const RecordsRead before = ReadRecordsFile(path());
    RecordTable shown = before.table;
    EnterScore(shown, "25", "L");
    RecordTable other = before.table;
    EnterScore(other, "95", "K");  // J (10) drops out for K (95): the same size
    ASSERT_TRUE(WriteRecords(path(), other));
    ASSERT_EQ(QFileInfo(path()).size(), before.size);
    EXPECT_FALSE(ReadRecordsFile(path()).sameFileAs(before));

    RecordTable written;
    EXPECT_EQ(WriteAfterGame(path(), before, shown, "25", "L", &written), textfiles::WriteResult::Done);
    RecordTable expected = other;
    EnterScore(expected, "25", "L");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written[1], (RecordRow{"K", "95"}));
    EXPECT_EQ(ReadRecords(path()), expected);
}

// No data folder could be named for the player: no records are read from,
// locked in or written to the folder the game was started in.
TEST_F(RecordsFile, WithoutAFolderThereIsNoTableToReadOrWrite) {
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteAll(path(), RecordsBytes(Tens()));
    const QString nowhere = RecordsPath(QString());
    EXPECT_EQ(ReadRecords(nowhere), RecordTable{});
    bool held = true;
    {
        const RecordsLock lock(nowhere);
        held = lock.held();
    }
    const bool written = WriteAfterGame(nowhere, ReadRecordsFile(nowhere), Table({{"P", "5"}}), "5", "P") ==
                         textfiles::WriteResult::Done;
    QDir::setCurrent(here);
    EXPECT_FALSE(held);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadRecords(path()), Tens());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"records"});
}

// A file the same up to the table's reach but longer has changed as well.
TEST_F(RecordsFile, AReadingKnowsTheFileItCameFrom) {
    WriteAll(path(), RecordsBytes(Tens()));
    const RecordsRead first = ReadRecordsFile(path());
    EXPECT_TRUE(first.sameFileAs(ReadRecordsFile(path())));
    WriteAll(path(), RecordsBytes(Tens()) + "more");
    const RecordsRead longer = ReadRecordsFile(path());
    EXPECT_EQ(longer.table, first.table);
    EXPECT_FALSE(longer.sameFileAs(first));
    QFile::remove(path());
    EXPECT_FALSE(ReadRecordsFile(path()).sameFileAs(first));
}

// In a folder that takes no new file there is no lock to be had; the table
// is read and written all the same.
TEST_F(RecordsFile, AFolderThatTakesNoLockStillHasItsTableWritten) {
    if (test::RanAsNobody()) return;
    ASSERT_TRUE(WriteRecords(path(), Tens()));
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    bool held = true;
    {
        const RecordsLock lock(path());
        held = lock.held();
    }
    const RecordsRead before = ReadRecordsFile(path());
    RecordTable shown = before.table;
    EnterScore(shown, "55", "P");
    const bool written = WriteAfterGame(path(), before, shown, "55", "P") == textfiles::WriteResult::Done;
    chmod(folder.constData(), 0755);
    EXPECT_FALSE(held);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadRecords(path()), shown);
}

// Entering a score: the row it takes and the table after.
TEST(EnterScore, TakesTheFirstRowNotAboveIt) {
    struct Case {
        const char* what;
        RecordTable before;
        QString score;
        int row;
        RecordTable after;
    };
    RecordTable tensWith10 = test::Tens();
    tensWith10[9] = RecordRow{"P", "10"};  // the old J (10) drops out
    RecordTable tensWith55 = test::Tens();
    for (int j = 9; j > 5; --j) tensWith55[j] = tensWith55[j - 1];
    tensWith55[5] = RecordRow{"P", "55"};

    const Case cases[] = {
        {"a fresh table", RecordTable{}, "38", 0, Table({{"P", "38"}})},
        {"0 on a fresh table", RecordTable{}, "0", 0, Table({{"P", "0"}})},
        {"equal to the last row", test::Tens(), "10", 9, tensWith10},
        {"below the last row", test::Tens(), "9", -1, test::Tens()},
        {"in the middle", test::Tens(), "55", 5, tensWith55},
        {"the newest of equals stands above", Table({{"A", "50"}, {"B", "50"}, {"C", "50"}}), "50", 0,
         Table({{"P", "50"}, {"A", "50"}, {"B", "50"}, {"C", "50"}})},
        {"numbers, not texts", Table({{"A", "100"}, {"B", "9"}}), "10", 1,
         Table({{"A", "100"}, {"P", "10"}, {"B", "9"}})},
        {"blanks inside a number are ignored", Table({{"A", " 1 2"}, {"B", "11"}}), "12abc", 0,
         Table({{"P", "12abc"}, {"A", " 1 2"}, {"B", "11"}})},
        // The row's text reads as 12 (its blanks do not count), so 11 goes below it.
        {"a row whose number has blanks inside", Table({{"A", " 1 2"}}), "11", 1,
         Table({{"A", " 1 2"}, {"P", "11"}})},
        {"a row of a long number", Table({{"A", std::string(69, '0').append("50").c_str()}}), "49", 1,
         Table({{"A", std::string(69, '0').append("50").c_str()}, {"P", "49"}})},
        {"a text that is no number is worth 0", Table({{"A", "abc"}}), "0", 0,
         Table({{"P", "0"}, {"A", "abc"}})},
        {"a score that is no number", Table({{"A", "5"}}), "xyz", 1, Table({{"A", "5"}, {"P", "xyz"}})},
        {"fractions", Table({{"A", "2.5"}, {"B", "2"}}), "2.25", 1,
         Table({{"A", "2.5"}, {"P", "2.25"}, {"B", "2"}})},
        // Exactly, however many digits: a double would take these two as equal.
        {"twenty digits", Table({{"A", "12345678901234567890"}}), "12345678901234567889", 1,
         Table({{"A", "12345678901234567890"}, {"P", "12345678901234567889"}})},
        {"twenty digits, one more", Table({{"A", "12345678901234567889"}}), "12345678901234567890", 0,
         Table({{"P", "12345678901234567890"}, {"A", "12345678901234567889"}})},
        {"an exponent past the bound is worth 0", Table({{"A", "1e4096"}, {"B", "1"}}), "1e4097", 2,
         Table({{"A", "1e4096"}, {"B", "1"}, {"P", "1e4097"}})},
        {"the largest exponent is a number", Table({{"A", "1e4095"}}), "1e4096", 0,
         Table({{"P", "1e4096"}, {"A", "1e4095"}})},
        {"below zero, below every fresh row", Table({{"A", "-1"}}), "-2.25", -1, Table({{"A", "-1"}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RecordTable table = k.before;
        EXPECT_EQ(EnterScore(table, k.score, "P"), k.row);
        EXPECT_EQ(table, k.after);
    }
}

// A lock file that no running game owns: one killed while it made its lock
// (the file made, nothing written into it yet), one whose contents are not
// a game's, one naming a process that is gone. Each is taken over at once,
// and the write that follows holds the lock; none is left behind.
TEST_F(RecordsFile, ALockNoRunningGameOwnsIsTakenOverAtOnce) {
    const QString lockPath = path() + ".lock";
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    struct Case {
        const char* what;
        QByteArray bytes;
        int ageSeconds;
    };
    const Case cases[] = {
        {"empty, made a second ago", "", 1},
        {"empty, made a minute ago", "", 60},
        {"empty, made just now", "", 0},
        {"not a game's", "lock\n", 5},
        {"naming a process that is gone", QByteArray::number(gone) + "\nkrombiki\n" + QSysInfo::machineHostName().toUtf8() + "\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(lockPath, c.bytes);
        const timespec then[2] = {{std::time(nullptr) - c.ageSeconds, 0}, {std::time(nullptr) - c.ageSeconds, 0}};
        if (c.ageSeconds > 0) {
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), then, 0), 0);
        }
        QElapsedTimer took;
        took.start();
        {
            const RecordsLock lock(path());
            EXPECT_TRUE(lock.held());
            EXPECT_LT(took.elapsed(), 1000);
        }
        EXPECT_FALSE(QFile::exists(lockPath)) << "the lock was not given back";
    }
}

// An empty lock that a running game has taken the system's lock on is still
// being made: it is waited for (three seconds at most), never taken over.
TEST_F(RecordsFile, ALockBeingMadeIsNotTakenOver) {
    const QString lockPath = path() + ".lock";
    WriteAll(lockPath, "");
    const timespec then[2] = {{std::time(nullptr) - 5, 0}, {std::time(nullptr) - 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), then, 0), 0);
    const int fd = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        const RecordsLock lock(path());
        EXPECT_FALSE(lock.held());
    }
    EXPECT_TRUE(QFile::exists(lockPath));
    close(fd);
}

}  // namespace
}  // namespace krb::records
