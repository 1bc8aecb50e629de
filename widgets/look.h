#pragma once
// The look every window of the game shares: the ground colour, a focus frame
// that shows on every button, and fonts that shrink to keep a text whole in
// the box the design gives it.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

class QApplication;

namespace krb::ui {

// The light grey ground of the windows, of the empty cells and of the balls'
// pictures.
QColor GroundColour();

// The application's palette with the game's ground: the main window, its
// dialogs and the message boxes all stand on one colour.
QPalette GamePalette(const QPalette& base);

// The game's look for the whole program: the ground colour, and buttons that
// show clearly which one has the keyboard.
void ApplyGameLook(QApplication& app);

// The font of the score and the names: a plain sans font at 9.75 pt.
QFont TableFont();

// The windows' own smaller font, 8 pt of the same family.
QFont WindowFont();

// The largest font, no larger than `base` and no smaller than `smallest`
// points, in which `text` on one line is no wider than `width` pixels.
QFont FontFittingWidth(QFont base, const QString& text, int width, qreal smallest = 5.0);

// The largest font, no larger than `base` and no smaller than `smallest`
// points, in which `text` wrapped at words to `width` pixels is no taller
// than `height` pixels.
QFont FontFittingWrapped(QFont base, const QString& text, int width, int height, qreal smallest = 5.0);

// A value shown beside its caption ("Очки:" and the score): the value's text
// starts clear of the caption's however wide the caption's font makes it,
// and a screen reader hears both together ("Очки: 12").
void ShowBesideCaption(const QLabel& caption, QLabel& value);

}  // namespace krb::ui
