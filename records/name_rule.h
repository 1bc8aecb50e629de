#pragma once
// The rule of a player's name in the records table: at most 20 characters,
// each one the records file can carry and give back as it was typed.

#include <QChar>
#include <QString>

namespace krb::records {

constexpr int kNameLength = 20;

// A character a name may hold: one Windows-1251 holds, and neither a double
// quote (the file's quoting mark) nor a control character (a tab or a line
// break would break the file's lines).
bool NameCharAllowed(QChar ch);

// A whole name the rule takes.
bool NameAllowed(const QString& name);

}  // namespace krb::records
