#include "records_file.h"

#include <QDir>
#include <QFile>

#include "fields.h"
#include "score.h"

namespace krb {

namespace {

constexpr int kValues = 2 * static_cast<int>(std::tuple_size_v<RecordTable>);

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

}  // namespace krb
