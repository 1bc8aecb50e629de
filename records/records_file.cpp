#include "records_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fields.h"
#include "score.h"

namespace krb {

namespace {

constexpr int kValues = 2 * static_cast<int>(std::tuple_size_v<RecordTable>);
// The field reader takes at most its bound and a line end for each value, so
// the table never reaches past this far into a file.
constexpr qint64 kReach = kValues * (FieldReader::kDefaultLimit + 2);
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

double ValueOf(const QString& score) { return ScoreValue(score.toStdString()); }

}  // namespace

QString RecordsPath(const QString& programDir) { return QDir(programDir).filePath("records"); }

RecordsRead ReadRecordsFile(const QString& path) {
    RecordsRead read;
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
    for (int k = 0; k < kValues; ++k) {
        if (reader.next(value) != FieldReader::Status::Value) break;
        RecordRow& row = read.table[k / 2];
        (k % 2 == 0 ? row.name : row.score) = FromCp1251(value);
    }
    return read;
}

RecordTable ReadRecords(const QString& path) { return ReadRecordsFile(path).table; }

RecordsLock::RecordsLock(const QString& recordsPath) : lock_(recordsPath + ".lock") {
    lock_.tryLock(kLockWaitMs);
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
    return ReplaceFile(path, RecordsBytes(table));
}

int EnterScore(RecordTable& table, const QString& score, const QString& name) {
    const double current = ValueOf(score);
    const int last = static_cast<int>(table.size()) - 1;
    if (ValueOf(table[last].score) > current) return -1;
    int i = 0;
    while (ValueOf(table[i].score) > current) ++i;  // stops at the last row at the latest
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
