#include "textfiles/fields.h"

#include "textfiles/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <QBuffer>
#include <QIODevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

namespace krb::textfiles {

FieldReader::FieldReader(QIODevice& in, int limit) : in_(in), limit_(limit) {}

int FieldReader::get() {
    char ch = 0;
    if (!in_.getChar(&ch)) return -1;
    return static_cast<unsigned char>(ch);
}

int FieldReader::peek() {
    char ch = 0;
    if (in_.peek(&ch, 1) != 1) return -1;
    return static_cast<unsigned char>(ch);
}

FieldReader::Status FieldReader::next(QByteArray& value) {
    value.clear();
    int budget = limit_;  // bytes this value may take, blanks and quotes included
    auto take = [&]() -> int {
        if (--budget < 0) return -2;
        return get();
    };
    // Takes the rest of the field up to a comma or the end of the line (CR LF,
    // CR or LF), keeping it in `keep` when given. False when the bound runs out.
    auto toFieldEnd = [&](QByteArray* keep) {
        while (true) {
            const int c = take();
            if (c == -2) return false;
            if (c < 0 || c == ',' || c == '\n') return true;
            if (c == '\r') {
                if (peek() == '\n') get();
                return true;
            }
            if (keep != nullptr) keep->append(static_cast<char>(c));
        }
    };

    auto tooLong = [&](Stop where) {
        stop_ = where;
        return Status::TooLong;
    };
    stop_ = Stop::None;

    int ch = peek();
    while (ch == ' ' || ch == '\t') {
        if (take() == -2) return tooLong(Stop::Blanks);
        ch = peek();
    }
    if (ch < 0) return Status::End;

    if (ch == '"') {
        take();
        while (true) {
            ch = take();
            if (ch == -2) return tooLong(Stop::Quoted);
            if (ch < 0 || ch == '"') break;
            value.append(static_cast<char>(ch));
        }
        // An unclosed quote ends with the input. Its missing closing quote
        // counts against the bound as if it stood there, so that every value
        // read fits the bound again when the game writes it back in quotes.
        if (ch < 0) return budget > 0 ? Status::Value : tooLong(Stop::Field);
        // Whatever stands between the closing quote and the end of the field
        // is not part of the value.
        return toFieldEnd(nullptr) ? Status::Value : tooLong(Stop::Field);
    }

    if (!toFieldEnd(&value)) return tooLong(Stop::Field);
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t')) value.chop(1);
    return Status::Value;
}

void FieldReader::skipRest() {
    const Stop where = stop_;
    stop_ = Stop::None;
    if (where == Stop::None) return;
    bool quoted = where == Stop::Quoted;
    if (where == Stop::Blanks) {
        while (peek() == ' ' || peek() == '\t') get();
        if (peek() == '"') {
            get();
            quoted = true;
        }
    }
    if (quoted) {
        for (int c = get(); c >= 0 && c != '"'; c = get()) {
        }
    }
    // The rest of the field, to a comma or the end of its line.
    for (int c = get(); c >= 0 && c != ',' && c != '\n'; c = get()) {
        if (c == '\r') {
            if (peek() == '\n') get();
            return;
        }
    }
}

bool FitsOneLine(const QByteArray& line) {
    QByteArray copy = line;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FieldReader reader(buffer);
    QByteArray value;
    return reader.next(value) == FieldReader::Status::Value && buffer.atEnd();
}

QByteArray TextLine(const QByteArray& value) { return value + "\r\n"; }

QByteArray QuotedIfNeeded(const QByteArray& value) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    const bool quote = !value.isEmpty() &&
                       (blank(value.front()) || blank(value.back()) || value.front() == '"' ||
                        value.contains(',') || value.contains('\r') || value.contains('\n'));
    if (!quote) return value;
    QByteArray inner = value;
    inner.replace('"', QByteArray());
    return '"' + inner + '"';
}

QByteArray NumberLine(long long number) {
    // A blank stands where a plus sign would be, and another follows the digits.
    const QByteArray digits = QByteArray::number(number);
    return (number < 0 ? digits : " " + digits) + " \r\n";
}

namespace {

// The game's own copies beside a file: ".krombiki-" and eight of these.
constexpr char kTempPrefix[] = ".krombiki-";
constexpr int kTempTail = 8;
constexpr char kTempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// A copy that old was left by a game that died while it wrote it: a write
// keeps its copy for as long as the disk takes to put a few kilobytes on
// it, never for minutes.
constexpr time_t kLeftoverAge = 10 * 60;

// Writes `bytes` at `offset` of the open file, in as many pieces as the
// system takes them.
bool WriteAt(const char* path, int fd, const char* bytes, qint64 size, off_t offset) {
    while (size > 0) {
        const ssize_t n = textfiles::Pwrite(path, fd, bytes, static_cast<std::size_t>(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool IsTempName(const char* name) {
    const std::size_t prefix = sizeof kTempPrefix - 1;
    if (std::strncmp(name, kTempPrefix, prefix) != 0 || std::strlen(name) != prefix + kTempTail) return false;
    for (const char* ch = name + prefix; *ch != '\0'; ++ch)
        if (std::strchr(kTempLetters, *ch) == nullptr) return false;
    return true;
}

// Takes away the copies a game killed in the middle of a write left in the
// folder: only plain files of the game's own temporary name, and only those
// too old to belong to a write still going on.
void RemoveLeftovers(const QByteArray& folder) {
    const time_t now = std::time(nullptr);
    textfiles::ForEachName(folder.constData(), [&](const char* name) {
        if (!IsTempName(name)) return;
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (textfiles::Lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        if (now - st.st_mtime < kLeftoverAge) return;
        textfiles::Unlink(path.constData());
    });
}

// The new file beside the old one: a short name of its own, whatever the
// length of the game's name, hidden and without the ".krb" of a saved game,
// so that the load dialog never lists one left by a crash. -1 when the
// folder takes no new file.
int OpenBeside(const QByteArray& folder, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray tail(kTempTail, '0');
        for (char& ch : tail) ch = kTempLetters[QRandomGenerator::global()->bounded(36)];
        name = folder + '/' + kTempPrefix + tail;
        // 0666 less the player's umask, as any file the game makes.
        const int fd = textfiles::Open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// An error of the disk itself, after which nobody can say what it holds;
// the others only say that the file system does not do what was asked.
bool DiskError(int error) { return error == EIO || error == ENOSPC || error == EDQUOT; }

// The new name of a replaced file is in the folder, and a folder's entries
// reach the disk only with the folder's own fsync: without it, a power cut
// soon after a save could bring the old file back. A folder that cannot be
// opened or synced (a file system without it) is taken as it is.
WriteResult SyncFolder(const QByteArray& folder) {
    const int fd = textfiles::Open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return WriteResult::Done;
    const bool failed = textfiles::Fsync(folder.constData(), fd) != 0 && DiskError(errno);
    textfiles::Close(folder.constData(), fd);
    return failed ? WriteResult::Unconfirmed : WriteResult::Done;
}

// The replace: the new bytes in a file of their own, on disk, then put in
// the old one's place in one step. The old file's permissions go over to
// the new one. Failed, with nothing left behind, when a step before the
// rename failed: the old file is as it was.
enum class Beside { Replaced, Unconfirmed, Failed, NoNewFile };
Beside ReplaceBeside(const QByteArray& target, const QByteArray& folder, const struct stat* old,
                     const QByteArray& bytes) {
    QByteArray temp;
    const int fd = OpenBeside(folder, temp);
    if (fd < 0) return Beside::NoNewFile;
    const char* name = temp.constData();
    bool done = WriteAt(name, fd, bytes.constData(), bytes.size(), 0) && textfiles::Fsync(name, fd) == 0;
    if (done && old != nullptr) done = textfiles::Fchmod(name, fd, old->st_mode & 07777) == 0;
    done = textfiles::Close(name, fd) == 0 && done;
    if (done) done = textfiles::Rename(name, target.constData()) == 0;
    if (!done) {
        textfiles::Unlink(name);
        return Beside::Failed;
    }
    return SyncFolder(folder) == WriteResult::Done ? Beside::Replaced : Beside::Unconfirmed;
}

// The write in place, where no new file can stand beside the old one. The
// space for the new bytes is made sure of before any old byte is touched:
// on a full disk the file keeps its old content, to the byte and at its old
// size, and the write fails. Once every new byte is written, a failure of
// what follows (the cut to the new size, the fsync, the close) leaves the
// new bytes in the file, unconfirmed.
WriteResult WriteInPlace(const QByteArray& target, const QByteArray& bytes) {
    const char* name = target.constData();
    // Not blocking: a named pipe put under the name fails at once.
    const int fd = textfiles::Open(name, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return WriteResult::Failed;
    struct stat st {};
    if (textfiles::Fstat(name, fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        textfiles::Close(name, fd);
        return WriteResult::Failed;
    }
    const off_t oldSize = st.st_size;
    const off_t newSize = bytes.size();
    auto fail = [&] {
        // Whatever the reserving added goes again; the old bytes stay.
        const int cut = textfiles::Ftruncate(name, fd, oldSize);
        (void)cut;
        textfiles::Close(name, fd);
        return WriteResult::Failed;
    };
    if (newSize > 0) {
        const int reserved = textfiles::Fallocate(name, fd, 0, newSize);
        if (reserved == EOPNOTSUPP || reserved == ENOSYS || reserved == EINVAL || reserved == EBADF) {
            // A file system that cannot reserve: the part past the old end is
            // written first, so the file has its new size before its old
            // bytes are written over.
            if (newSize > oldSize && !WriteAt(name, fd, bytes.constData() + oldSize, newSize - oldSize, oldSize))
                return fail();
        } else if (reserved != 0) {
            return fail();
        }
    }
    if (!WriteAt(name, fd, bytes.constData(), newSize, 0)) return fail();
    bool done = (newSize >= oldSize || textfiles::Ftruncate(name, fd, newSize) == 0) && textfiles::Fsync(name, fd) == 0;
    done = textfiles::Close(name, fd) == 0 && done;
    return done ? WriteResult::Done : WriteResult::Unconfirmed;
}

}  // namespace

WriteResult ReplaceFileTold(const QString& path, const QByteArray& bytes) {
    if (!QDir::isAbsolutePath(path)) return WriteResult::Failed;
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat old {};
    const bool there = textfiles::Stat(target.constData(), &old) == 0;
    // A look that cannot tell whether the file is there tells nothing of
    // what would be replaced: nothing is written.
    if (!there && errno != ENOENT) return WriteResult::Failed;
    // A folder, a pipe or a device under that name is never replaced.
    if (there && !S_ISREG(old.st_mode)) return WriteResult::Failed;
    // Nor is a file the player may not write, though its folder would let a
    // new one take its place.
    if (there && textfiles::Access(target.constData(), W_OK) != 0) return WriteResult::Failed;
    // What earlier writes left behind goes first: on a full disk it may be
    // the room this one needs.
    RemoveLeftovers(folder);
    switch (ReplaceBeside(target, folder, there ? &old : nullptr, bytes)) {
        case Beside::Replaced:
            return WriteResult::Done;
        case Beside::Unconfirmed:
            return WriteResult::Unconfirmed;
        case Beside::Failed:
            return WriteResult::Failed;
        case Beside::NoNewFile:
            break;
    }
    // A folder that takes no new file (read-only for this player, or a disk
    // with no room for one more file): a file that is there and may be
    // written is written in place.
    return there ? WriteInPlace(target, bytes) : WriteResult::Failed;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    return ReplaceFileTold(path, bytes) == WriteResult::Done;
}

QString FromCp1251(const QByteArray& bytes) {
    QStringDecoder decode("windows-1251");
    return decode(bytes);
}

bool ToCp1251(const QString& text, QByteArray& out) {
    QStringEncoder encode("windows-1251", QStringEncoder::Flag::Stateless);
    out = encode(text);
    if (encode.hasError()) return false;
    // The converter stands a SUB byte in for what it cannot carry.
    return out.count('\x1a') == text.count(QChar(0x1a));
}

}  // namespace krb::textfiles
