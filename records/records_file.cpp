#include "records/records_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "textfiles/fields.h"
#include "textfiles/file_calls.h"
#include "board/score.h"

namespace krb::records {

namespace {

constexpr int kValues = 2 * static_cast<int>(std::tuple_size_v<RecordTable>);
// A table the game writes takes at most 20 values of the field reader's
// bound, some 20 KiB. A longer file is damaged (or an older game's, whose
// scores could grow past the bound): its rows are read as far as this reach,
// which leaves room to pass over a few overlong values to the rows after
// them, and what lies beyond is not read.
constexpr qint64 kReach = qint64{1} << 20;
// A game holds the lock for a read or a write of a few hundred bytes; one
// that holds it longer than this has hung, and is not waited for.
constexpr int kLockWaitMs = 3000;
// How often a game that waits for the lock looks again.
constexpr int kLockPollMs = 20;
// A game makes its lock file and writes into it within a few system calls;
// an empty one untouched for this long has no game behind it.
constexpr qint64 kLockMakingMs = 100;

// One line of the file, quoted where the field rule would not bring the value
// back whole. The name box refuses double quotes, so only a damaged score
// text can lose one here, which keeps the rows after it lined up.
QByteArray ValueLine(const QString& text) {
    QByteArray bytes;
    textfiles::ToCp1251(text, bytes);  // names are checked by the name box; a score is digits
    return textfiles::TextLine(textfiles::QuotedIfNeeded(bytes));
}

// A value the reader would not take back whole would cost its row on the
// next reading: such a table is not written, and the old file stays.
textfiles::WriteResult WriteTable(const QString& path, const RecordTable& table) {
    for (const RecordRow& row : table)
        if (!textfiles::FitsOneLine(ValueLine(row.name)) || !textfiles::FitsOneLine(ValueLine(row.score)))
            return textfiles::WriteResult::Failed;
    return textfiles::ReplaceFileTold(path, RecordsBytes(table));
}

// Takes away a lock file that no game can be holding: a game makes its lock
// and takes the system's lock on it in two calls at once, then writes its
// process number into it. A file that holds no such number, has not been
// touched for longer than those calls take, and carries no system lock, was
// left by a game killed while it made it. True when it went.
bool TakeOverOwnerlessLock(const QByteArray& lockName) {
    const int fd = ::open(lockName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool ownerless = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char head[32] = {};
        const ssize_t n = ::read(fd, head, sizeof head - 1);
        // What a game writes first: its process number and a line end.
        const char* digits = head;
        while (digits < head + std::max<ssize_t>(n, 0) && *digits >= '0' && *digits <= '9') ++digits;
        const bool names = digits > head && (*digits == '\n');
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        const qint64 ageMs = (now.tv_sec - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
        ownerless = n >= 0 && !names && ageMs >= kLockMakingMs && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Still that file under the name, and not one another game made meanwhile.
    struct stat again {};
    ownerless = ownerless && ::lstat(lockName.constData(), &again) == 0 && again.st_ino == st.st_ino &&
                again.st_dev == st.st_dev && ::unlink(lockName.constData()) == 0;
    ::close(fd);
    return ownerless;
}

// The order of two score texts by their exact numbers.
int Order(const QString& a, const QString& b) { return CompareScores(a.toStdString(), b.toStdString()); }

}  // namespace

QString RecordsPath(const QString& programDir) { return QDir(programDir).filePath("records"); }

RecordsRead ReadRecordsFile(const QString& path) {
    RecordsRead read;
    // A path without its folder (no data folder could be named) is no file:
    // the game never reads the records of whatever folder it was started in.
    if (!QDir::isAbsolutePath(path)) return read;
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a named pipe under the name would wait for a writer that
    // never comes.
    const int fd = textfiles::Open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a name that is not there is no table; any other failure may
        // hide a table of ten rows.
        read.unreadable = errno != ENOENT;
        return read;
    }
    struct stat st {};
    // Only a plain file holds a table: a directory shows none, and is never
    // written over either.
    if (textfiles::Fstat(name.constData(), fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        read.unreadable = true;
        textfiles::Close(name.constData(), fd);
        return read;
    }
    read.size = st.st_size;
    constexpr qint64 kChunk = 16 * 1024;
    while (read.bytes.size() < kReach) {
        const qint64 had = read.bytes.size();
        read.bytes.resize(std::min(had + kChunk, kReach));
        const ssize_t n = textfiles::Read(name.constData(), fd, read.bytes.data() + had,
                                          static_cast<std::size_t>(read.bytes.size() - had));
        read.bytes.resize(had + std::max<ssize_t>(n, 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.unreadable = true;
            break;
        }
        if (n == 0) break;
    }
    textfiles::Close(name.constData(), fd);
    if (read.unreadable) {
        // What was read of it is not the table: none is shown, and the
        // file is not written over.
        read.size = -1;
        read.bytes.clear();
        return read;
    }
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    textfiles::FieldReader reader(buffer);
    QByteArray value;
    std::array<bool, std::tuple_size_v<RecordTable>> damaged{};
    for (int k = 0; k < kValues; ++k) {
        const textfiles::FieldReader::Status status = reader.next(value);
        if (status == textfiles::FieldReader::Status::End) break;
        if (status == textfiles::FieldReader::Status::TooLong) {
            // A value too long costs its row, not the rows after it: the
            // reader passes over the rest of it and goes on.
            damaged[k / 2] = true;
            reader.skipRest();
            continue;
        }
        RecordRow& row = read.table[k / 2];
        (k % 2 == 0 ? row.name : row.score) = textfiles::FromCp1251(value);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i)
        if (damaged[i]) read.table[i] = RecordRow{};
    return read;
}

RecordTable ReadRecords(const QString& path) { return ReadRecordsFile(path).table; }

RecordsLock::RecordsLock(const QString& recordsPath) : lock_(recordsPath + ".lock") {
    // Without a folder there is no file to share, and no lock is made.
    if (!QDir::isAbsolutePath(recordsPath)) return;
    const QByteArray lockName = QFile::encodeName(recordsPath + ".lock");
    QDeadlineTimer deadline(kLockWaitMs);
    while (!lock_.tryLock(0)) {
        // A folder that takes no lock file is not waited for, nor a game
        // that holds the lock for seconds.
        if (lock_.error() != QLockFile::LockFailedError || deadline.hasExpired()) return;
        // A lock that names a game that is gone is taken over by the try
        // itself; one that names no game at all is taken over here.
        if (!TakeOverOwnerlessLock(lockName)) QThread::msleep(kLockPollMs);
    }
}

QByteArray RecordsBytes(const RecordTable& table) {
    QByteArray out;
    for (const RecordRow& row : table) {
        out += ValueLine(row.name);
        out += ValueLine(row.score);
    }
    return out;
}

bool WriteRecords(const QString& path, const RecordTable& table) {
    return WriteTable(path, table) == textfiles::WriteResult::Done;
}

int EnterScore(RecordTable& table, const QString& score, const QString& name) {
    const int last = static_cast<int>(table.size()) - 1;
    if (Order(table[last].score, score) > 0) return -1;
    int i = 0;
    while (Order(table[i].score, score) > 0) ++i;  // stops at the last row at the latest
    for (int j = last - 1; j >= i; --j) table[j + 1] = table[j];
    table[i] = RecordRow{name, score};
    return i;
}

textfiles::WriteResult WriteAfterGame(const QString& path, const RecordsRead& before, const RecordTable& shown,
                                      const QString& score, const QString& name, RecordTable* written) {
    const RecordsLock lock(path);
    RecordTable table = shown;
    const RecordsRead now = ReadRecordsFile(path);
    // A file that is there but cannot be read may hold ten rows: written
    // over, they would be lost for one score. It stays as it is.
    if (now.unreadable) return textfiles::WriteResult::Failed;
    if (!now.sameFileAs(before)) {
        // Another game has entered its score meanwhile: this one goes into
        // that table, so that neither is lost.
        table = now.table;
        EnterScore(table, score, name);
    }
    if (written != nullptr) *written = table;
    return WriteTable(path, table);
}

}  // namespace krb::records
