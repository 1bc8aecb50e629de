// Feeds arbitrary bytes to the field reader: it must never read a value past
// its bound, never loop without taking input, and never crash.

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "textfiles/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        constexpr int kLimit = 64;
        krb::textfiles::FieldReader reader(buffer, kLimit);
        QByteArray value;
        qint64 before = buffer.pos();
        for (int i = 0; i < 100000; ++i) {
            const auto status = reader.next(value);
            if (status == krb::textfiles::FieldReader::Status::End) break;
            // A value too long is passed over to the end of its field, as
            // the records table does, and the reading goes on.
            if (status == krb::textfiles::FieldReader::Status::TooLong) reader.skipRest();
            if (status == krb::textfiles::FieldReader::Status::Value && value.size() > kLimit) std::abort();
            // Every value takes at least one byte, or the reader would spin.
            if (buffer.pos() == before) std::abort();
            before = buffer.pos();
            (void)krb::textfiles::FromCp1251(value);
        }
    }
    // Whatever value the reader gives, the writers put it in a line that
    // reads back as one value: the game never writes what it cannot read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    krb::textfiles::FieldReader reader(buffer);
    QByteArray value;
    for (int i = 0; i < 1000 && reader.next(value) == krb::textfiles::FieldReader::Status::Value; ++i)
        if (!krb::textfiles::FitsOneLine(krb::textfiles::TextLine(krb::textfiles::QuotedIfNeeded(value)))) std::abort();
    return 0;
}
