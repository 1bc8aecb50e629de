// Feeds arbitrary bytes to the records reader as the records file. Reading
// must never fail and every text it gives is bounded. A table whose names the
// name box would have let through, written by the game and read again, must
// come back exactly: otherwise a game over would quietly change the table.

#include <QString>

#include <cstdint>

#include "textfiles/fields.h"
#include "tests/fuzz/fuzz_support.h"
#include "records/name_rule.h"
#include "records/records_file.h"

namespace {

bool NameBoxTakes(const QString& name) { return krb::records::NameAllowed(name); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QTemporaryDir& dir = krb::fuzz::ScratchDir();
    const QString input = dir.filePath("records");
    const QString again = dir.filePath("again");
    krb::fuzz::WriteBytes(input, reinterpret_cast<const char*>(data), size);

    const krb::records::RecordTable table = krb::records::ReadRecords(input);
    // A reading knows the file it came from, and takes no more of it than
    // the table can reach.
    const krb::records::RecordsRead read = krb::records::ReadRecordsFile(input);
    KRB_FUZZ_CHECK(read.table == table);
    KRB_FUZZ_CHECK(read.size == static_cast<qint64>(size));
    KRB_FUZZ_CHECK(read.bytes.size() <= (qint64{1} << 20));
    KRB_FUZZ_CHECK(read.sameFileAs(krb::records::ReadRecordsFile(input)));
    bool namesTaken = true;
    for (const krb::records::RecordRow& row : table) {
        KRB_FUZZ_CHECK(row.name.size() <= krb::textfiles::FieldReader::kDefaultLimit);
        KRB_FUZZ_CHECK(row.score.size() <= krb::textfiles::FieldReader::kDefaultLimit);
        namesTaken = namesTaken && NameBoxTakes(row.name);
    }
    if (size == 0) KRB_FUZZ_CHECK(table == krb::records::RecordTable{});

    // Any table read is written whole (every value read fits a line the
    // reader takes back); only a table the game could have made must also
    // read back as it was.
    KRB_FUZZ_CHECK(krb::records::WriteRecords(again, table));
    KRB_FUZZ_CHECK(krb::fuzz::ReadBytes(again) == krb::records::RecordsBytes(table));
    const krb::records::RecordTable reread = krb::records::ReadRecords(again);
    if (namesTaken) KRB_FUZZ_CHECK(reread == table);

    // A row the reader cannot take costs that row only: the table with an
    // overlong score in place of its first row's reads back as before in
    // the other nine.
    if (namesTaken) {
        krb::records::RecordTable others = table;
        others[0] = krb::records::RecordRow{};
        QByteArray bytes = krb::records::RecordsBytes(others);
        KRB_FUZZ_CHECK(bytes.startsWith("\r\n0\r\n"));
        bytes.replace(0, 5, "\r\n" + QByteArray(2 * krb::textfiles::FieldReader::kDefaultLimit, '9') + "\r\n");
        krb::fuzz::WriteBytes(again, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        KRB_FUZZ_CHECK(krb::records::ReadRecords(again) == others);
    }
    return 0;
}
