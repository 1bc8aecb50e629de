#include "fields.h"

#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace krb {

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

    int ch = peek();
    while (ch == ' ' || ch == '\t') {
        if (take() == -2) return Status::TooLong;
        ch = peek();
    }
    if (ch < 0) return Status::End;

    if (ch == '"') {
        take();
        while (true) {
            ch = take();
            if (ch == -2) return Status::TooLong;
            if (ch < 0 || ch == '"') break;
            value.append(static_cast<char>(ch));
        }
        // An unclosed quote ends with the input. Its missing closing quote
        // counts against the bound as if it stood there, so that every value
        // read fits the bound again when the game writes it back in quotes.
        if (ch < 0) return budget > 0 ? Status::Value : Status::TooLong;
        // Whatever stands between the closing quote and the end of the field
        // is not part of the value.
        return toFieldEnd(nullptr) ? Status::Value : Status::TooLong;
    }

    if (!toFieldEnd(&value)) return Status::TooLong;
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t')) value.chop(1);
    return Status::Value;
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

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A folder that takes no new file (read-only for this user) cannot hold
    // the copy beside the file; the file itself, when it may be written, is
    // then truncated and written in place, as a plain write would.
    file.setDirectWriteFallback(true);
    // Unbuffered, so a short write (a full disk) shows in write()'s count: a
    // buffered save file loses it in the final flush and still commits.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

}  // namespace krb
