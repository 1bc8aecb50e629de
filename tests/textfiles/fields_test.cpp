// The field rule of the game's files: how values are read one at a time, how
// numbers and texts are written, and the Windows-1251 conversions.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/as_nobody.h"
#include "textfiles/fields.h"
#include "tests/support/file_size_limit.h"

namespace krb::textfiles {
namespace {

struct Read {
    std::vector<QByteArray> values;
    FieldReader::Status last;
};

Read ReadAll(QIODevice& in, int limit = FieldReader::kDefaultLimit) {
    FieldReader reader(in, limit);
    Read out{{}, FieldReader::Status::End};
    QByteArray value;
    for (int guard = 0; guard < 1000; ++guard) {
        out.last = reader.next(value);
        if (out.last != FieldReader::Status::Value) return out;
        out.values.push_back(value);
    }
    ADD_FAILURE() << "the reader never reached the end";
    return out;
}

Read ReadAll(const QByteArray& bytes, int limit = FieldReader::kDefaultLimit) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadAll(buffer, limit);
}

QByteArray B(const char* s, int n) { return QByteArray(s, n); }

struct ReadCase {
    const char* what;
    QByteArray input;
    std::vector<QByteArray> values;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class FieldReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FieldReading, GivesTheValuesInOrderThenEnds) {
    const ReadCase& c = GetParam();
    const Read got = ReadAll(c.input);
    EXPECT_EQ(got.last, FieldReader::Status::End);
    ASSERT_EQ(got.values.size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(got.values[i], c.values[i]) << "value " << i << " was " << got.values[i].toHex(' ').constData();
}

INSTANTIATE_TEST_SUITE_P(
    Rule, FieldReading,
    ::testing::Values(
        ReadCase{"a saved game's lines", "24\r\n 3 \r\n 0 \r\n", {"24", "3", "0"}},
        ReadCase{"blanks and tabs around", " \t 3 \t \r\n", {"3"}},
        ReadCase{"blanks inside stay", "a b\r\n", {"a b"}},
        ReadCase{"a comma ends a value", "3,4\r\n5\r\n", {"3", "4", "5"}},
        ReadCase{"blanks around a comma", " 3 , 4 \r\n", {"3", "4"}},
        ReadCase{"empty lines are empty values", "\r\n\r\n", {"", ""}},
        ReadCase{"a line of blanks is empty", "   \r\n", {""}},
        ReadCase{"LF-only lines", "1\n2\n", {"1", "2"}},
        ReadCase{"CR-only lines", "1\r2\r", {"1", "2"}},
        ReadCase{"mixed line ends", "1\r\n2\n3\r", {"1", "2", "3"}},
        ReadCase{"no line end at the end", "7", {"7"}},
        ReadCase{"a quoted comma", "\"a,b\"\r\nc\r\n", {"a,b", "c"}},
        ReadCase{"quoted blanks stay", "\" a \"\r\n", {" a "}},
        ReadCase{"a quote runs across lines", "\"a\r\nb\"\r\nc\r\n", {"a\r\nb", "c"}},
        ReadCase{"after the closing quote up to the comma is dropped", "\"a\"junk,b\r\n", {"a", "b"}},
        ReadCase{"blanks before a quote", "  \"x\"\r\n", {"x"}},
        ReadCase{"an unclosed quote ends with the input", "\"abc", {"abc"}},
        ReadCase{"a quote inside a value is a character", "a\"b\r\n", {"a\"b"}},
        ReadCase{"nothing at all", "", {}},
        ReadCase{"NULs and high bytes are characters", B("\0\x01\xff\r\n", 5), {B("\0\x01\xff", 3)}},
        ReadCase{"code-page bytes pass unchanged", "\xca\xf0\r\n", {"\xca\xf0"}}),
    [](const auto& info) { return krb::test::CaseName(info.param.what); });

TEST(FieldBound, AValueUpToTheBoundIsReadWhole) {
    // The bound covers the value and its line end, blanks included.
    const QByteArray longest(FieldReader::kDefaultLimit - 1, '7');
    const Read got = ReadAll(longest + "\r\n1\r\n");
    ASSERT_EQ(got.values.size(), 2u);
    EXPECT_EQ(got.values[0], longest);
    EXPECT_EQ(got.values[1], "1");
}

struct BoundCase {
    const char* what;
    QByteArray input;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.what; }

class FieldBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FieldBound, StopsAtTheBoundWithoutReadingOn) {
    constexpr int kLimit = 16;
    QByteArray bytes = GetParam().input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FieldReader reader(buffer, kLimit);
    QByteArray value;
    EXPECT_EQ(reader.next(value), FieldReader::Status::TooLong) << GetParam().what;
    EXPECT_LE(buffer.pos(), kLimit) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldBound,
    ::testing::Values(BoundCase{"a long value", QByteArray(100, 'x') + "\r\n"},
                      BoundCase{"a long run of blanks", QByteArray(100, ' ') + "3\r\n"},
                      BoundCase{"a long quoted value", "\"" + QByteArray(100, 'x') + "\"\r\n"},
                      BoundCase{"a long tail after the quote", "\"a\"" + QByteArray(100, 'x') + "\r\n"},
                      BoundCase{"a line of NULs", QByteArray(100, '\0')},
                      BoundCase{"just past the bound", QByteArray(16, 'x') + "\r\n"}),
    [](const auto& info) { return krb::test::CaseName(info.param.what); });

// After a value too long, the reader can pass over the rest of its field
// and go on with the next value, wherever the bound ran out.
TEST(FieldBound, TheRestOfATooLongValueCanBePassedOver) {
    constexpr int kLimit = 16;
    struct Case {
        const char* what;
        QByteArray input;
    };
    const QByteArray x(40, 'x');
    for (const Case& c : {Case{"a long value", x + "\r\nnext\r\n"},
                          Case{"a long value ended by a comma", x + ",next\r\n"},
                          Case{"a long value ended by LF", x + "\nnext\n"},
                          Case{"a long value ended by CR", x + "\rnext\r"},
                          Case{"long blanks before a value", QByteArray(40, ' ') + "3\r\nnext\r\n"},
                          Case{"long blanks before a quoted value", QByteArray(40, ' ') + "\"a,\r\nb\"\r\nnext\r\n"},
                          Case{"a long quoted value with a comma and a line break",
                               "\"" + x + ",\r\n" + x + "\"\r\nnext\r\n"},
                          Case{"a long tail after the quote", "\"a\"" + x + "\r\nnext\r\n"}}) {
        QByteArray bytes = c.input;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FieldReader reader(buffer, kLimit);
        QByteArray value;
        ASSERT_EQ(reader.next(value), FieldReader::Status::TooLong) << c.what;
        reader.skipRest();
        EXPECT_EQ(reader.next(value), FieldReader::Status::Value) << c.what;
        EXPECT_EQ(value, "next") << c.what;
        EXPECT_EQ(reader.next(value), FieldReader::Status::End) << c.what;
    }
    // A long value at the end of the input leaves nothing to read.
    QByteArray bytes = x;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FieldReader reader(buffer, kLimit);
    QByteArray value;
    ASSERT_EQ(reader.next(value), FieldReader::Status::TooLong);
    reader.skipRest();
    EXPECT_EQ(reader.next(value), FieldReader::Status::End);
}

// What the writers may put in a file: a line that reads back as one value.
TEST(FieldBound, OnlyALineThatReadsBackAsOneValueFits) {
    const QByteArray longest(kLongestValueLine, '7');
    EXPECT_TRUE(FitsOneLine(longest + "\r\n"));
    EXPECT_FALSE(FitsOneLine(longest + "7\r\n"));
    EXPECT_TRUE(FitsOneLine(TextLine(QuotedIfNeeded(QByteArray(kLongestValueLine - 2, ',')))));
    EXPECT_FALSE(FitsOneLine(TextLine(QuotedIfNeeded(QByteArray(kLongestValueLine - 1, ',')))));
    EXPECT_FALSE(FitsOneLine("a,b\r\n"));
    EXPECT_TRUE(FitsOneLine("\r\n"));
}

// A quoted value at the bound, closed and left open: the missing closing
// quote counts as if it stood there, so a value left open is taken exactly
// when the same value closed would be, and the game can write it back in
// quotes within the bound.
TEST(FieldBound, AnUnclosedQuoteCountsItsMissingQuote) {
    constexpr int kLimit = 16;
    using Status = FieldReader::Status;
    struct Case {
        const char* what;
        QByteArray input;
        Status status;
        QByteArray value;
    };
    const QByteArray most(kLimit - 3, 'x');  // with two quotes and a line end, the whole bound
    const Case cases[] = {
        {"closed, at the bound", '"' + most + "\"\r\n", Status::Value, most},
        {"closed, at the bound, at the end of the input", '"' + most + '"', Status::Value, most},
        {"closed, one past", '"' + most + "x\"\r\n", Status::TooLong, {}},
        {"open, at the bound", '"' + most, Status::Value, most},
        {"open, one past", '"' + most + 'x', Status::TooLong, {}},
        {"open, with line ends inside, at the bound", '"' + most.left(kLimit - 5) + "\r\n", Status::Value,
         most.left(kLimit - 5) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.input;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FieldReader reader(buffer, kLimit);
        QByteArray value;
        EXPECT_EQ(reader.next(value), c.status);
        if (c.status == Status::Value) {
            EXPECT_EQ(value, c.value);
            // Written back between quotes with its line end, it fits the bound.
            EXPECT_LE(value.size() + 3, kLimit);
        }
    }
}

// One endless line: the reader must give up after its bound, not hang or
// gather the whole input.
class EndlessLine : public QIODevice {
public:
    qint64 served = 0;

protected:
    qint64 readData(char* data, qint64 max) override {
        std::fill(data, data + max, 'x');
        served += max;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
};

TEST(FieldBound, AnEndlessLineCostsOnlyTheBound) {
    EndlessLine line;
    line.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    FieldReader reader(line);
    QByteArray value;
    EXPECT_EQ(reader.next(value), FieldReader::Status::TooLong);
    EXPECT_LE(line.served, FieldReader::kDefaultLimit + 1);
}

struct NumberCase {
    long long number;
    QByteArray line;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.number; }

class NumberLines : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberLines, BlankBeforeAndAfterAndReadBack) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(NumberLine(c.number), c.line);
    const Read back = ReadAll(c.line);
    ASSERT_EQ(back.values.size(), 1u);
    EXPECT_EQ(back.values[0], QByteArray::number(c.number));
}

INSTANTIATE_TEST_SUITE_P(Writing, NumberLines,
                         ::testing::Values(NumberCase{0, " 0 \r\n"}, NumberCase{3, " 3 \r\n"},
                                           NumberCase{24, " 24 \r\n"},
                                           // the minus sign takes the place of the blank
                                           NumberCase{-5, "-5 \r\n"}));

TEST(TextLines, AreWrittenUnchangedWithCrLf) {
    EXPECT_EQ(TextLine("24"), "24\r\n");
    EXPECT_EQ(TextLine(""), "\r\n");
    EXPECT_EQ(TextLine(" a "), " a \r\n");
}

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TEST(ReplaceFile, PutsTheWholeFileInPlaceOfTheOld) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(ReplaceFile(path, "first\r\n"));
    EXPECT_EQ(Contents(path), "first\r\n");
    ASSERT_TRUE(ReplaceFile(path, "second\r\n"));
    EXPECT_EQ(Contents(path), "second\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

TEST(ReplaceFile, AShortWriteFailsAndKeepsTheOldFile) {
    // A full disk takes part of the bytes and refuses the rest.
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    ASSERT_TRUE(ReplaceFile(path, "old"));
    bool replaced = true;
    {
        krb::test::FileSizeLimit full(100);
        replaced = ReplaceFile(path, QByteArray(500, 'n'));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

TEST(ReplaceFile, FailsWhereNoFileCanBeMade) {
    QTemporaryDir dir;
    EXPECT_FALSE(ReplaceFile(dir.filePath("no/such/dir/f"), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    EXPECT_FALSE(ReplaceFile(dir.filePath("d"), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath("d")).isDir());
}

TEST(ReplaceFile, AnyNameThatSavesOnceCanBeSavedOver) {
    // The longest name a folder takes: the copy beside it must not be longer.
    QTemporaryDir dir;
    for (const int length : {248, 251, 255}) {
        const QString path = dir.filePath(QString(length - 4, 'a') + ".krb");
        ASSERT_TRUE(ReplaceFile(path, "first\r\n")) << length;
        EXPECT_TRUE(ReplaceFile(path, "second\r\n")) << length;
        EXPECT_EQ(Contents(path), "second\r\n") << length;
        QFile::remove(path);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ReplaceFile, AReplacedFileKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(ReplaceFile(path, "first\r\n"));
    ASSERT_EQ(chmod(name.constData(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(path, "second\r\n"));
    struct stat st {};
    ASSERT_EQ(stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReplaceFile, APathWithoutItsFolderIsNotWritten) {
    // No data folder could be named: nothing lands in the current folder.
    EXPECT_FALSE(ReplaceFile("game.krb", "x"));
    EXPECT_FALSE(ReplaceFile("", "x"));
    EXPECT_FALSE(QFileInfo::exists("game.krb"));
}

// Where the folder takes no new file, the file is written in place; the
// space for the new bytes is had first, so a full disk keeps the old ones.
TEST(ReplaceFile, InAReadOnlyFolderTheFileIsWrittenInPlaceOrKeptWhole) {
    if (krb::test::RanAsNobody()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray old = "old game\r\n" + QByteArray(40, 'o');
    ASSERT_TRUE(ReplaceFile(path, old));
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    bool replaced = true;
    {
        krb::test::FileSizeLimit full(100);
        replaced = ReplaceFile(path, QByteArray(500, 'n'));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Contents(path), old) << "a full disk took the old bytes";
    // With room, a longer and then a shorter file take the old one's place.
    EXPECT_TRUE(ReplaceFile(path, QByteArray(500, 'n')));
    EXPECT_EQ(Contents(path), QByteArray(500, 'n'));
    EXPECT_TRUE(ReplaceFile(path, "short\r\n"));
    EXPECT_EQ(Contents(path), "short\r\n");
    chmod(folder.constData(), 0755);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
}

// A real full disk: a small file system that has room for neither another
// file nor more bytes. The copy beside the file cannot be made, and the
// write in place finds no room before it touches the old bytes.
TEST(ReplaceFile, OnAFullDiskTheOldFileStaysWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "a small file system can be mounted only by the superuser";
    QTemporaryDir dir;
    const QByteArray where = QFile::encodeName(dir.path());
    // Three files' room: the folder itself, the game and what fills the disk.
    if (mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,nr_inodes=3,mode=0755") != 0)
        GTEST_SKIP() << "no small file system could be mounted here: " << std::strerror(errno);
    struct Unmount {
        QByteArray where;
        ~Unmount() { umount2(where.constData(), MNT_DETACH); }
    } unmount{where};

    const QString path = dir.filePath("game.krb");
    const QByteArray old = "24\r\n" + QByteArray(600, 'o');
    ASSERT_TRUE(ReplaceFile(path, old));
    {
        QFile filler(dir.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    EXPECT_FALSE(ReplaceFile(path, QByteArray(20000, 'n')));
    EXPECT_EQ(Contents(path), old) << "the full disk took the old bytes";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "game.krb"}));
    // What fits in the room the old bytes had is written in place.
    EXPECT_TRUE(ReplaceFile(path, "30\r\n"));
    EXPECT_EQ(Contents(path), "30\r\n");
}

TEST(Cp1251, TheGamesNameBothWays) {
    const QString name = QString::fromUtf8("Кромбики");
    QByteArray bytes;
    ASSERT_TRUE(ToCp1251(name, bytes));
    EXPECT_EQ(bytes.toHex(' '), "ca f0 ee ec e1 e8 ea e8");
    EXPECT_EQ(FromCp1251(bytes), name);
}

TEST(Cp1251, EveryByteComesBackAsItWent) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = FromCp1251(all);
    EXPECT_EQ(text.size(), 256);
    QByteArray back;
    ASSERT_TRUE(ToCp1251(text, back));
    EXPECT_EQ(back, all);
}

struct EncodeCase {
    const char* utf8;
    bool fits;
    QByteArray bytes;  // when it fits
};
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.utf8; }

class Cp1251Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Cp1251Encoding, FitsOrSaysSo) {
    const EncodeCase& c = GetParam();
    QByteArray out;
    EXPECT_EQ(ToCp1251(QString::fromUtf8(c.utf8), out), c.fits) << c.utf8;
    if (c.fits) {
        EXPECT_EQ(out, c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1251Encoding,
    ::testing::Values(EncodeCase{"Ёё№", true, "\xa8\xb8\xb9"}, EncodeCase{"€", true, "\x88"},
                      EncodeCase{"a\x1a" "b", true, "a\x1a" "b"},  // a SUB of its own is carried
                      EncodeCase{"日本", false, {}}, EncodeCase{"ok \xF0\x9F\x99\x82", false, {}},
                      EncodeCase{"Ω", false, {}}));

}  // namespace
}  // namespace krb::textfiles
