#pragma once
// What the name box takes: at most 20 characters, each one the records file
// can carry and give back as it was typed.

#include <QValidator>

namespace krb {

constexpr int kNameLength = 20;

// A character the name box takes: one Windows-1251 holds, and neither a
// double quote (the file's quoting mark) nor a control character (a tab or
// a line break would break the file's lines).
bool NameCharAllowed(QChar ch);

// Refuses a text holding any other character, the way the box refuses a
// 21st character: the key or the paste has no effect.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace krb
