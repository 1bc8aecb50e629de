#pragma once
// Game file names: where a typed name may go and how a path is joined.

#include <QString>

namespace krb {

// A directory and a file name joined with the path separator; a directory
// that already ends with one (the root of a drive) gets no second.
QString JoinPath(const QString& dir, const QString& name);

// Whether a name typed for a save keeps the file in the directory it is
// meant for: no "/" and no NUL character (the system would cut the name
// there and write some other file).
bool SaveNameAllowed(const QString& name);

}  // namespace krb
