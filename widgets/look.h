#pragma once
// The look every window of the game shares: the ground colour, a focus frame
// that shows on every button, and fonts that shrink to keep a text whole in
// the box the design gives it.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QSize>
#include <QString>

class QApplication;

namespace krb::widgets {

// The light grey ground of the windows, of the empty cells and of the balls'
// pictures.
QColor GroundColour();

// The game's own palette, complete in every role and group: the main window,
// its dialogs and the message boxes all stand on one light ground with dark
// text, whatever palette the desktop's theme offers.
QPalette GamePalette();

// The game's look for the whole program: the ground colour, and buttons that
// show clearly which one has the keyboard.
void ApplyGameLook(QApplication& app);

// The font of the score and the names: a plain sans font at 9.75 pt.
QFont TableFont();

// The windows' own smaller font, 8 pt of the same family.
QFont WindowFont();

// The largest font, no larger than `base` and no smaller than `smallest`
// points, in which `text` on one line fits `room`: no wider and no taller.
// The floor is low, so that a caption is drawn small on the smallest screens
// rather than cut.
QFont FontFitting(QFont base, const QString& text, QSize room, qreal smallest = 2.0);

// Every caption of `window` whole in its control: each button's and each
// one-line label's text, and the combo boxes' lines, in the control's own
// font (the desktop's, or the one the window gave it) where that fits, in a
// smaller one where it does not. A button's icon shrinks with a button too
// low for it. The controls keep their places and sizes. Called again, after
// the controls have been placed afresh, it starts from their own fonts.
void FitCaptions(QWidget& window);

// The largest font, no larger than `base` and no smaller than `smallest`
// points, in which `text` wrapped at words to `width` pixels is no taller
// than `height` pixels.
QFont FontFittingWrapped(QFont base, const QString& text, int width, int height, qreal smallest = 5.0);

// A value shown beside its caption ("Очки:" and the score): the value's text
// starts clear of the caption's however wide the caption's font makes it,
// and a screen reader hears both together ("Очки: 12").
void ShowBesideCaption(const QLabel& caption, QLabel& value);

}  // namespace krb::widgets
