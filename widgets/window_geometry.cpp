/*
 * Sizes and centres windows given in twips, using the DPI of the screen each is on, and builds
 * their fonts.
 */
#include "window_geometry.h"

#include <QScreen>
#include <QWidget>

#include "twips.h"

namespace krb {

QRect TwipsRect(const QWidget& widget, int left, int top, int width, int height) {
    return ui::TwipsToPixels(Rect{left, top, width, height}, ui::LogicalDpi(&widget));
}

void FixCentred(QWidget& window, int width, int height) {
    const QRect size = TwipsRect(window, 0, 0, width, height);
    window.setFixedSize(size.size());
    if (const QScreen* screen = window.screen()) {
        QRect place(QPoint(0, 0), size.size());
        // The available area leaves out panels and taskbars, so the centre shifts with them.
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
}

namespace {

QFont SansFont(double points) {
    QFont font("DejaVu Sans");
    // Steers the fallback to another sans font where DejaVu Sans is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QFont TableFont() { return SansFont(9.75); }

QFont WindowFont() { return SansFont(8); }

}  // namespace krb
