// The replace of the game's files against a failing system, through the
// watch over its file calls: the order of the calls that put the new file
// on disk, what is told when one fails, what is left in the folder, and the
// copies a killed write left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>

#include "tests/support/file_faults.h"
#include "textfiles/fields.h"

namespace krb::textfiles {
namespace {

using test::FileFaults;

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Sets a file's times `seconds` back.
void Age(const QString& path, int seconds) {
    const timespec then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), then, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class Replace : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("game.krb");
    const QByteArray old = "24\r\n" + QByteArray(60, 'o');
    const QByteArray fresh = "38\r\n" + QByteArray(200, 'n');
    void SetUp() override { Put(path, old); }
};

// A new file is on disk before it takes the old one's name, and the name is
// on disk after: the file's fsync before the rename, the folder's after.
TEST_F(Replace, TheNewFileThenItsNameReachTheDisk) {
    FileFaults calls;
    ASSERT_EQ(ReplaceFileTold(path, fresh), WriteResult::Done);
    const int write = calls.where(Call::Write, "/.krombiki-", true);
    const int sync = calls.where(Call::Fsync, "/.krombiki-");
    const int rename = calls.where(Call::Rename, "/.krombiki-");
    const int folderSync = calls.where(Call::Fsync, dir.path().toStdString(), true);
    ASSERT_GE(write, 0);
    EXPECT_GT(sync, write) << "the copy's bytes are not synced";
    EXPECT_GT(rename, sync) << "the copy took the name before its bytes were on disk";
    EXPECT_GT(folderSync, rename) << "the folder is not synced after the rename";
    EXPECT_EQ(calls.seen[folderSync].path, QFile::encodeName(dir.path()).toStdString());
    EXPECT_EQ(Contents(path), fresh);
}

// Where no copy can be made beside the file, it is written in place, and
// its bytes are synced before the write counts as done.
TEST_F(Replace, AWriteInPlaceIsSyncedBeforeItCounts) {
    FileFaults calls(FileFaults::Of(Call::Open, "/.krombiki-", EROFS));
    ASSERT_EQ(ReplaceFileTold(path, fresh), WriteResult::Done);
    const std::string target = QFile::encodeName(path).toStdString();
    const int write = calls.where(Call::Write, target, true);
    const int sync = calls.where(Call::Fsync, target);
    const int close = calls.where(Call::Close, target, true);
    ASSERT_GE(write, 0) << "not written in place";
    EXPECT_GT(sync, write) << "the file's new bytes are not synced";
    EXPECT_GT(close, sync);
    EXPECT_EQ(Contents(path), fresh);
}

// Each call of the replace failed in turn, with an error of the disk: what
// comes of it, and what the folder holds after. Before the rename the old
// file is whole and no copy is left; after it, the new file is there and
// the failure is told as unconfirmed, never as a save that did not happen.
TEST_F(Replace, EachFailingCallIsToldAsItIs) {
    struct Case {
        const char* what;
        FileFaults::Fault fault;
        WriteResult result;
        bool newBytes;
    };
    auto temp = [](Call call, int error = EIO) { return FileFaults::Of(call, "/.krombiki-", error); };
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string target = QFile::encodeName(path).toStdString();
    const Case cases[] = {
        {"the look at the file", FileFaults::Of(Call::Stat, target), WriteResult::Failed, false},
        {"the look at its permission", FileFaults::Of(Call::Access, target), WriteResult::Failed, false},
        {"the copy's write, disk full", temp(Call::Write, ENOSPC), WriteResult::Failed, false},
        {"the copy's write", temp(Call::Write), WriteResult::Failed, false},
        {"the copy's fsync", temp(Call::Fsync), WriteResult::Failed, false},
        {"the copy's fchmod", temp(Call::Fchmod), WriteResult::Failed, false},
        {"the copy's close", temp(Call::Close), WriteResult::Failed, false},
        {"the rename", temp(Call::Rename), WriteResult::Failed, false},
        {"the folder's fsync", FileFaults::OfExactly(Call::Fsync, folder), WriteResult::Unconfirmed, true},
        {"the folder's fsync, not done by its file system", FileFaults::OfExactly(Call::Fsync, folder, EINVAL),
         WriteResult::Done, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, old);
        WriteResult result;
        {
            FileFaults faults(c.fault);
            result = ReplaceFileTold(path, fresh);
            EXPECT_TRUE(faults.hit()) << "the call was never made";
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Contents(path), c.newBytes ? fresh : old);
        EXPECT_EQ(Entries(dir), QStringList{"game.krb"}) << "a copy was left behind";
    }
}

// The same for the write in place (the folder takes no new file): a
// failure before any old byte is written over leaves the old file to the
// byte, at its old size, whatever the reserving added; one after the last
// new byte leaves the new game in the file, told as unconfirmed.
TEST_F(Replace, EachFailingCallInPlaceIsToldAsItIs) {
    struct Case {
        const char* what;
        Call call;
        int error;
        WriteResult result;
        bool newBytes;
    };
    const std::string target = QFile::encodeName(path).toStdString();
    const Case cases[] = {
        {"the open", Call::Open, EIO, WriteResult::Failed, false},
        {"the look at the open file", Call::Fstat, EIO, WriteResult::Failed, false},
        {"the reserving, disk full", Call::Fallocate, ENOSPC, WriteResult::Failed, false},
        {"the write after the reserving", Call::Write, EIO, WriteResult::Failed, false},
        {"the fsync", Call::Fsync, EIO, WriteResult::Unconfirmed, true},
        {"the close", Call::Close, EIO, WriteResult::Unconfirmed, true},
    };
    for (const bool longer : {true, false}) {
        const QByteArray bytes = longer ? fresh : QByteArray("30\r\n");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (longer ? ", a longer file" : ", a shorter file"));
            Put(path, old);
            WriteResult result;
            {
                FileFaults noCopy(FileFaults::Of(Call::Open, "/.krombiki-", EROFS));
                FileFaults faults(FileFaults::Of(c.call, target, c.error));
                // Both watches: the copy's open refused, then the fault.
                struct Both : CallWatch {
                    FileFaults* a;
                    FileFaults* b;
                    int before(Call call, const char* p) override {
                        const int e = a->before(call, p);
                        return e != 0 ? e : b->before(call, p);
                    }
                } both;
                both.a = &noCopy;
                both.b = &faults;
                SetCallWatch(&both);
                result = ReplaceFileTold(path, bytes);
                EXPECT_TRUE(faults.hit()) << "the call was never made";
            }
            EXPECT_EQ(result, c.result);
            // Byte for byte: a file cut back to its old size, not one with
            // the reserved room left at its end.
            EXPECT_EQ(Contents(path), c.newBytes ? bytes : old);
            EXPECT_EQ(Entries(dir), QStringList{"game.krb"});
        }
    }
}

// A file system that cannot reserve room: the part past the old end is
// written first; when the rest fails, that part goes again.
TEST_F(Replace, InPlaceWithoutReservingTheOldSizeComesBack) {
    const std::string target = QFile::encodeName(path).toStdString();
    struct Both : CallWatch {
        int writes = 0;
        int before(Call call, const char* p) override {
            if (call == Call::Open && std::string(p).find("/.krombiki-") != std::string::npos) return EROFS;
            if (call == Call::Fallocate) return EOPNOTSUPP;
            // The tail goes, the rest fails.
            if (call == Call::Write && ++writes == 2) return EIO;
            return 0;
        }
    } faults;
    SetCallWatch(&faults);
    const WriteResult result = ReplaceFileTold(path, fresh);
    SetCallWatch(nullptr);
    EXPECT_EQ(faults.writes, 2);
    EXPECT_EQ(result, WriteResult::Failed);
    EXPECT_EQ(Contents(path), old);
}

// What a write killed long ago left in the folder goes with the next write
// there: only the game's own copies, by their exact name, old enough that no
// write can still be making them; nothing of any other name.
TEST_F(Replace, TheCopiesAKilledWriteLeftGoWithTheNextWrite) {
    const QStringList kept = {
        ".krombiki-abcd1234.krb",  // not the copy's name
        ".krombiki-abcd123",       // one letter short
        ".krombiki-ABCD1234",      // capitals are never made
        ".krombiki-fresh123",      // a write may still be making it
        "krombiki-abcd1234",       // not hidden
        "records",
    };
    for (const QString& name : kept) Put(dir.filePath(name), "keep");
    for (const QString& name : kept)
        if (name != ".krombiki-fresh123") Age(dir.filePath(name), 3600);
    Age(dir.filePath(".krombiki-fresh123"), 60);
    Put(dir.filePath(".krombiki-old00001"), "left");
    Age(dir.filePath(".krombiki-old00001"), 3600);
    Put(dir.filePath(".krombiki-old00002"), QByteArray(5000, 'l'));
    Age(dir.filePath(".krombiki-old00002"), 11 * 60);
    ASSERT_TRUE(QDir(dir.path()).mkdir(".krombiki-folder01"));  // a folder of that name stays
    Age(dir.filePath(".krombiki-folder01"), 3600);

    ASSERT_TRUE(ReplaceFile(path, fresh));
    QStringList expected = kept;
    expected << ".krombiki-folder01" << "game.krb";
    expected.sort();
    EXPECT_EQ(Entries(dir), expected);
}

// A save killed at each of its calls (before the call is made): the file is
// the old one or the new one whole, and whatever copy it left goes with the
// next write once it is old.
TEST_F(Replace, KilledAtEachCallTheFileIsWholeAndTheFolderCleanAfter) {
    int calls = 0;
    {
        FileFaults count;
        ASSERT_TRUE(ReplaceFile(path, fresh));
        calls = static_cast<int>(count.seen.size());
    }
    ASSERT_GE(calls, 9);
    for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k));
        Put(path, old);
        const pid_t child = fork();
        if (child == 0) {
            FileFaults faults(FileFaults::AtCall(k, 0, true));
            ReplaceFile(path, fresh);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "not killed";
        const QByteArray left = Contents(path);
        EXPECT_TRUE(left == old || left == fresh) << left.toStdString();
        for (const QString& name : Entries(dir))
            if (name != "game.krb") Age(dir.filePath(name), 3600);
        ASSERT_TRUE(ReplaceFile(path, old));
        EXPECT_EQ(Entries(dir), QStringList{"game.krb"}) << "a copy stayed after the next write";
    }
}

}  // namespace
}  // namespace krb::textfiles
