#pragma once
// Places and sizes of the secondary windows, given in twips (1/1440 inch)
// and turned into pixels through the screen's logical DPI, and their fonts.

#include <QFont>
#include <QRect>

class QWidget;

namespace krb {

// A rectangle in twips as pixels of `widget`'s screen.
QRect TwipsRect(const QWidget& widget, int left, int top, int width, int height);

// Gives a window a fixed client size in twips and centres it on its screen.
void FixCentred(QWidget& window, int width, int height);

// The font of the score and the names: a plain sans font at 9.75 pt.
QFont TableFont();

// The windows' own smaller font, 8 pt of the same family.
QFont WindowFont();

}  // namespace krb
