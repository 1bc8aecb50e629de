// Feeds arbitrary bytes to the field reader: it must never read a value past
// its bound, never loop without taking input, and never crash.

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    constexpr int kLimit = 64;
    krb::FieldReader reader(buffer, kLimit);
    QByteArray value;
    qint64 before = buffer.pos();
    for (int i = 0; i < 100000; ++i) {
        const auto status = reader.next(value);
        if (status != krb::FieldReader::Status::Value) break;
        if (value.size() > kLimit) std::abort();
        // Every value takes at least one byte, or the reader would spin.
        if (buffer.pos() == before) std::abort();
        before = buffer.pos();
        (void)krb::FromCp1251(value);
    }
    return 0;
}
