#include "records_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "fields.h"
#include "score.h"

namespace krb {

namespace {

constexpr int kValues = 2 * static_cast<int>(std::tuple_size_v<RecordTable>);

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// One line of the file. The field rule drops blanks at the ends of a value,
// splits it at a comma, ends it at a line break and takes a leading quote as
// quoting: such a value goes between quotes, which bring it back whole. A
// double quote cannot stand inside quotes; the name box refuses it, so only
// a damaged score text could hold one, and there it is left out so that the
// rows after it still line up.
QByteArray ValueLine(const QString& text) {
    QByteArray bytes;
    ToCp1251(text, bytes);  // names are checked by the name box; a score is digits
    const bool quote = !bytes.isEmpty() &&
                       (IsBlank(bytes.front()) || IsBlank(bytes.back()) || bytes.front() == '"' ||
                        bytes.contains(',') || bytes.contains('\r') || bytes.contains('\n'));
    if (!quote) return TextLine(bytes);
    bytes.replace('"', QByteArray());
    return TextLine('"' + bytes + '"');
}

double ValueOf(const QString& score) { return ScoreValue(score.toStdString()); }

}  // namespace

QString RecordsPath(const QString& programDir) { return QDir(programDir).filePath("records"); }

RecordTable ReadRecords(const QString& path) {
    RecordTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return table;
    FieldReader reader(file);
    QByteArray value;
    for (int k = 0; k < kValues; ++k) {
        if (reader.next(value) != FieldReader::Status::Value) break;
        RecordRow& row = table[k / 2];
        (k % 2 == 0 ? row.name : row.score) = FromCp1251(value);
    }
    return table;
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
    const QByteArray bytes = RecordsBytes(table);
    QSaveFile file(path);
    // Unbuffered, so that a write cut short by a full disk shows in the count
    // write() returns: through the buffer, commit() takes a short write for
    // a whole one and puts the truncated table in place of the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

}  // namespace krb
