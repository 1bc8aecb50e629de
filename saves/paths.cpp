#include "paths.h"

namespace krb {

QString JoinPath(const QString& dir, const QString& name) {
    if (dir.endsWith(QLatin1Char('/'))) return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool SaveNameAllowed(const QString& name) {
    // A slash would lead out of the program's directory; the system ends a
    // name at a NUL and would write some other file. Every other name, "."
    // and ".." and a backslash included, is an ordinary file name once
    // ".krb" follows it.
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

}  // namespace krb
