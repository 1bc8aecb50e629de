/*
 * Checks a typed name as a whole, length first and then character by character; an empty name
 * passes.
 */
#include "records/name_validator.h"

#include "textfiles/fields.h"

namespace krb {

bool NameCharAllowed(QChar ch) {
    if (ch == QChar('"') || ch.category() == QChar::Other_Control) return false;
    if (ch.unicode() < 0x80) return true;
    QByteArray byte;
    // A byte below 0x80 would read back as an ASCII character, not the one typed.
    return ToCp1251(QString(ch), byte) && byte.size() == 1 && static_cast<unsigned char>(byte[0]) >= 0x80;
}

QValidator::State NameValidator::validate(QString& input, int& /*pos*/) const {
    if (input.size() > kNameLength) return Invalid;
    for (QChar ch : input)
        if (!NameCharAllowed(ch)) return Invalid;
    return Acceptable;
}

}  // namespace krb
