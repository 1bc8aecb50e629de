// The tool that draws the pictures at build time has none drawn yet: it
// draws every one itself.

#include "pictures/drawn_pictures.h"

namespace krb::pictures {

QImage DrawnPicture(DrawnKind, int, qreal) { return QImage(); }

}  // namespace krb::pictures
