#include "paths.h"

namespace krb {

QString JoinPath(const QString& dir, const QString& name) {
    if (dir.endsWith(QLatin1Char('/'))) return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool SaveNameAllowed(const QString& name) {
    // A backslash is refused too: it separates directories where the game's
    // files may travel to, and a name with one is unusual enough here.
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

}  // namespace krb
