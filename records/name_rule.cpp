/*
 * Checks a name's length, then each character against plain ASCII or the upper half of CP1251.
 */
#include "records/name_rule.h"

#include "textfiles/fields.h"

namespace krb::records {

bool NameCharAllowed(QChar ch) {
    if (ch == QChar('"') || ch.category() == QChar::Other_Control) return false;
    if (ch.unicode() < 0x80) return true;
    QByteArray byte;
    // A non-ASCII character that converts to an ASCII byte is refused.
    return textfiles::ToCp1251(QString(ch), byte) && byte.size() == 1 && static_cast<unsigned char>(byte[0]) >= 0x80;
}

bool NameAllowed(const QString& name) {
    // Length counts UTF-16 units; an empty name passes.
    if (name.size() > kNameLength) return false;
    for (QChar ch : name)
        if (!NameCharAllowed(ch)) return false;
    return true;
}

}  // namespace krb::records
