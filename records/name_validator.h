#pragma once
// What the name box takes: the names the records table's rule takes
// (records/name_rule.h).

#include <QValidator>

#include "records/name_rule.h"

namespace krb::records {

// Refuses a text the rule does not take, the way the box refuses a 21st
// character: the key or the paste has no effect.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace krb::records
