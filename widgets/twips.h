#pragma once
// Twips (1/1440 inch) to logical pixels through the screen's logical DPI:
// 1440 / DPI twips to a pixel, 15 at 96 DPI. Every window of the game places
// its controls with these, so all of them grow together on a screen with a
// larger font DPI.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "board/cells.h"

namespace krb::widgets {

// The logical DPI of the screen a widget is on (of the primary screen when
// it has none yet); 96 when no screen is known at all.
inline double LogicalDpi(const QWidget* widget = nullptr) {
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// A place or a length in twips as whole pixels, rounded to the nearest.
inline int TwipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// A rectangle in twips as pixels. The edges are rounded, not the sizes, so
// rectangles that touch in twips touch in pixels too and the cells of the
// board tile without gaps or overlaps.
inline QRect TwipsToPixels(const krb::Rect& r, double dpi) {
    const int left = TwipsToPixels(r.left, dpi);
    const int top = TwipsToPixels(r.top, dpi);
    const int right = TwipsToPixels(static_cast<double>(r.left) + r.width, dpi);
    const int bottom = TwipsToPixels(static_cast<double>(r.top) + r.height, dpi);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace krb::widgets
