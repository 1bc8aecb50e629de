#include "records/records_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "textfiles/fields.h"
#include "board/score.h"

namespace krb {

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

// One line of the file, quoted where the field rule would not bring the value
// back whole. The name box refuses double quotes, so only a damaged score
// text can lose one here, which keeps the rows after it lined up.
QByteArray ValueLine(const QString& text) {
    QByteArray bytes;
    ToCp1251(text, bytes);  // names are checked by the name box; a score is digits
    return TextLine(QuotedIfNeeded(bytes));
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
    QFile file(path);
    // Only a plain file: a directory reads as none, and a named pipe would
    // wait for a writer that never comes.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return read;
    read.size = file.size();
    read.bytes = file.read(kReach);
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    FieldReader reader(buffer);
    QByteArray value;
    std::array<bool, std::tuple_size_v<RecordTable>> damaged{};
    for (int k = 0; k < kValues; ++k) {
        const FieldReader::Status status = reader.next(value);
        if (status == FieldReader::Status::End) break;
        if (status == FieldReader::Status::TooLong) {
            // A value too long costs its row, not the rows after it: the
            // reader passes over the rest of it and goes on.
            damaged[k / 2] = true;
            reader.skipRest();
            continue;
        }
        RecordRow& row = read.table[k / 2];
        (k % 2 == 0 ? row.name : row.score) = FromCp1251(value);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i)
        if (damaged[i]) read.table[i] = RecordRow{};
    return read;
}

RecordTable ReadRecords(const QString& path) { return ReadRecordsFile(path).table; }

RecordsLock::RecordsLock(const QString& recordsPath) : lock_(recordsPath + ".lock") {
    // Without a folder there is no file to share, and no lock is made.
    if (QDir::isAbsolutePath(recordsPath)) lock_.tryLock(kLockWaitMs);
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
    // A value the reader would not take back whole would cost its row on the
    // next reading: such a table is not written, and the old file stays.
    for (const RecordRow& row : table)
        if (!FitsOneLine(ValueLine(row.name)) || !FitsOneLine(ValueLine(row.score))) return false;
    return ReplaceFile(path, RecordsBytes(table));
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

bool WriteAfterGame(const QString& path, const RecordsRead& before, const RecordTable& shown, const QString& score,
                    const QString& name, RecordTable* written) {
    const RecordsLock lock(path);
    RecordTable table = shown;
    const RecordsRead now = ReadRecordsFile(path);
    if (!now.sameFileAs(before)) {
        // Another game has entered its score meanwhile: this one goes into
        // that table, so that neither is lost.
        table = now.table;
        EnterScore(table, score, name);
    }
    if (written != nullptr) *written = table;
    return WriteRecords(path, table);
}

}  // namespace krb
