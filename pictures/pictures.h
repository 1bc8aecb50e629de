#pragma once
// Every picture of the game, drawn by its own code: the five balls, the title
// picture of the panel and the window icon. Each is drawn at the device pixel
// ratio it is shown at, so it stays crisp on a high-DPI screen, and each is
// kept in Qt's pixmap cache once drawn and shared by every cell or box that
// shows it.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "widgets/look.h"  // the ground colour, which the balls, the cells and the windows share

namespace krb::pictures {

constexpr int kBallWidth = 34;    // logical pixels
constexpr int kBallHeight = 35;
// Where the ball lies in its picture: the centre and the radius of its body.
constexpr double kBallCentreX = 15.0;
constexpr double kBallCentreY = 15.5;
constexpr double kBallRadius = 12.8;
constexpr int kTitleWidth = 158;
constexpr int kTitleHeight = 110;
// The room a cell of the design gives a ball (30 x 31 pixels at 96 DPI): the
// whole ball lies in it. A smaller cell shows the ball drawn smaller.
constexpr int kBallCellWidth = 30;
constexpr int kBallCellHeight = 31;
// The part of the title picture that the panel's box shows on the design's
// screen (its box 129 x 97 pixels, less its frame).
constexpr int kTitleShownWidth = 127;
constexpr int kTitleShownHeight = 95;

// The main colour of a ball of colour code 1..5 (red, green, blue, brown,
// lilac); the ground colour for anything else.
QColor BallColour(int code);

// The colour of a ball of code 1..5 in words, as a screen reader says it
// ("красный", "зелёный", "синий", "коричневый", "сиреневый"); empty for
// anything else.
QString BallName(int code);

// The picture of a ball of colour code 1..5: 34 x 35 logical pixels, a shaded
// ball on the light grey ground with its colour's mark in its body (red a
// dot, green a ring, blue a bar, brown a cross, lilac a triangle), so that
// the five differ by shape as well as by colour. The ball sits towards the top left so that it stays
// whole in a cell of the design size (30 x 31), which shows only the
// picture's top left. A null pixmap for code 0 and for unknown codes.
QPixmap BallPicture(int code, qreal devicePixelRatio);

// The same picture drawn afresh, not kept, and with `marked` false the ball
// without its mark, to show what the mark changes. A null image for code 0
// and for unknown codes.
QImage BallImage(int code, qreal devicePixelRatio, bool marked = true);

// What a cell of `size` logical pixels shows for a code: the ball's picture
// at its top left on the ground, clipped, with a thin raised edge that marks
// out the grid. The edge lies over the picture's clipped right and bottom,
// which are ground there anyway. In a cell smaller than the design's the
// ball is drawn smaller, by the cell's shortfall (BallScaleFor), so it stays
// whole. Painting a cell is a single copy of it.
QPixmap CellPicture(int code, QSize size, qreal devicePixelRatio);

// The same at `pixels` device pixels exactly (a pixel ratio of 1), for a
// cell of `size` logical pixels whose edges have been put on whole device
// pixels: at a ratio such as 1.25 cells of one logical size cover 37 or 38.
QPixmap CellPictureInPixels(int code, QSize pixels, QSize size, qreal devicePixelRatio);

// How much smaller than its own a ball is drawn in a cell of `size` logical
// pixels: 1 in a cell of the design's size or larger.
double BallScaleFor(QSize size);

// A ball's picture drawn `scale` times its size (1 or more: its own size).
QPixmap BallPictureScaled(int code, qreal devicePixelRatio, double scale);

// The title picture of the panel, 158 x 110 logical pixels.
QPixmap TitlePicture(qreal devicePixelRatio);

// The title picture for a box whose inside is `room` logical pixels: its
// own picture in a box of the design's size or larger, drawn smaller in a
// smaller one, by the box's shortfall, so that the same part of it shows.
QPixmap TitlePictureFor(QSize room, qreal devicePixelRatio);

// The same picture drawn afresh, not kept.
QImage TitleImage(qreal devicePixelRatio);

// The mark of the "Звуки" toggle: a lamp, lit green with a tick while the
// toggle is on (the icon's On state), hollow grey while it is off.
QIcon ToggleIcon();

// The lamp drawn afresh at `side` device pixels square, lit with `on`; and
// the number the build's copy of that lamp is kept under.
QImage LampImage(bool on, int side);
int LampWhich(bool on, int side);

// The window icon. It is drawn at whatever size is asked of it, and only
// when asked: nothing is drawn until a window shows it. It lists the small
// sizes 16, 32, 48 and 64, which the window system takes when a window
// first shows.
QIcon WindowIcon();

// The icon's picture at `size` pixels square, drawn for that size: a single
// red ball while it is tiny, three balls once there is room for them. It
// needs no application object, so the build draws the desktop's icons with
// it too.
QImage IconImage(int size);

}  // namespace krb::pictures
