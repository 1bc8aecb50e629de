/*
 * Judges the whole text at every edit; it never answers Intermediate.
 */
#include "records/name_validator.h"

namespace krb::records {

QValidator::State NameValidator::validate(QString& input, int& /*pos*/) const {
    return NameAllowed(input) ? Acceptable : Invalid;
}

}  // namespace krb::records
