#include "pictures/pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QSet>
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "pictures/drawn_pictures.h"

namespace krb::pictures {

namespace {

// The mark each colour carries in its ball, so that the five differ by shape
// too: to a player who tells some of the colours apart poorly, and in grey.
enum class Mark { None, Dot, Ring, Bar, Cross, Triangle };

// A rectangle moved to the nearest whole device pixels of `p`, so that the
// straight marks stay crisp at a pixel ratio of 1.5 as at 1 and 2.
QRectF Snapped(const QPainter& p, const QRectF& r) {
    const QTransform toDevice = p.deviceTransform();
    const QRectF d = toDevice.mapRect(r);
    const QRectF whole(QPointF(std::round(d.left()), std::round(d.top())),
                       QPointF(std::round(d.right()), std::round(d.bottom())));
    return toDevice.inverted().mapRect(whole);
}

// A ball's mark, drawn into its body below right of the centre: a small
// shape a shade darker or lighter than the shading under it, which it lets
// show through. It is left out of a ball too small to carry it clearly (a
// radius under 9 device pixels, as in the small window icons).
void DrawMark(QPainter& p, QPointF centre, qreal radius, Mark mark, bool lighten) {
    const qreal unit = radius / kBallRadius;  // one logical pixel of a ball on the board
    if (mark == Mark::None || radius * p.deviceTransform().m11() < 9.0) return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(lighten ? QColor(255, 255, 255, 76) : QColor(0, 0, 0, 62));
    const QPointF m = centre + QPointF(1.0, 1.5) * unit;
    switch (mark) {
        case Mark::None: break;
        case Mark::Dot: p.drawEllipse(m, 2.6 * unit, 2.6 * unit); break;
        case Mark::Ring: {
            QPainterPath ring;
            ring.addEllipse(m, 4.2 * unit, 4.2 * unit);
            ring.addEllipse(m, 2.6 * unit, 2.6 * unit);  // the odd-even fill leaves the hole
            p.drawPath(ring);
            break;
        }
        case Mark::Bar: p.drawRect(Snapped(p, QRectF(m - QPointF(6.0, 1.0) * unit, QSizeF(12, 2) * unit))); break;
        case Mark::Cross: {
            // One path, so the crossing is not darkened twice.
            QPainterPath cross;
            cross.addRect(Snapped(p, QRectF(m - QPointF(5.0, 1.0) * unit, QSizeF(10, 2) * unit)));
            cross.addRect(Snapped(p, QRectF(m - QPointF(1.0, 5.0) * unit, QSizeF(2, 10) * unit)));
            cross.setFillRule(Qt::WindingFill);
            p.drawPath(cross.simplified());
            break;
        }
        case Mark::Triangle: {
            const QPointF corners[] = {m + QPointF(0, -4.8) * unit, m + QPointF(5.2, 4.0) * unit,
                                       m + QPointF(-5.2, 4.0) * unit};
            p.drawPolygon(corners, 3);
            break;
        }
    }
    p.restore();
}

// One shaded ball: a soft shadow to the lower right, a body lit from the
// upper left, a small highlight, and the colour's mark.
void DrawBall(QPainter& p, QPointF centre, qreal radius, const QColor& base, Mark mark = Mark::None,
              bool lightMark = false) {
    p.save();
    p.setPen(Qt::NoPen);

    const QPointF shadowCentre = centre + QPointF(radius * 0.08, radius * 0.12);
    QRadialGradient shadow(shadowCentre, radius * 1.04);
    shadow.setColorAt(0.80, QColor(0, 0, 0, 70));
    shadow.setColorAt(1.00, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(shadowCentre, radius * 1.04, radius * 1.04);

    const QPointF focal = centre + QPointF(-radius * 0.38, -radius * 0.42);
    QRadialGradient body(centre, radius, focal);
    body.setColorAt(0.00, base.lighter(175));
    body.setColorAt(0.30, base.lighter(115));
    body.setColorAt(0.75, base);
    body.setColorAt(1.00, base.darker(190));
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);

    DrawMark(p, centre, radius, mark, lightMark);

    const QPointF spot = centre + QPointF(-radius * 0.36, -radius * 0.40);
    QRadialGradient highlight(spot, radius * 0.36);
    highlight.setColorAt(0.0, QColor(255, 255, 255, 220));
    highlight.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(highlight);
    p.drawEllipse(spot, radius * 0.36, radius * 0.30);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(base.darker(230), radius * 0.06));
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// A picture kept in Qt's pixmap cache under `key`, which names the picture,
// its size and its pixel ratio, and shared by everything that shows it. The
// cache may let a picture go at any time; `draw` then draws the same again,
// as it draws from nothing but what the key names.
template <class Draw>
QPixmap Cached(const QString& key, Draw draw) {
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = draw();
    QPixmapCache::insert(key, pm);
    return pm;
}

// A number in a picture's key, exactly: a fraction as the bits it is made
// of, so that two ratios or scales a hair apart never share a picture. A
// start looks up every picture it shows by its key, and writing the bits
// costs far less than writing the number out in decimals.
QString KeyNumber(double value) { return QString::number(std::bit_cast<quint64>(value), 16); }

// The key of a picture `name` of `size` logical pixels at ratio `dpr`.
QString PictureKey(const QString& name, QSize size, qreal dpr) {
    return QLatin1String("krb-") + name + QLatin1Char('-') + QString::number(size.width()) + QLatin1Char('x') +
           QString::number(size.height()) + QLatin1Char('@') + KeyNumber(dpr);
}


}  // namespace

namespace {

// The five balls: their colours, their marks and the words a screen reader
// says for them. The colours keep every two balls far apart for every eye:
// the bodies differ by at least 20 in CIEDE2000 for normal vision and for
// each of the three kinds of dichromacy (the colours test measures them).
// Red, green and brown, which a red-green deficiency moves close together,
// are told apart by their lightness; so are blue and lilac.
struct Ball {
    QColor colour;
    Mark mark;
    bool lightMark;  // the mark lighter than its ball, on the two dark ones
    const char* name;
};
const Ball kBalls[5] = {
    {QColor(231, 68, 32), Mark::Dot, false, "красный"},
    {QColor(134, 241, 156), Mark::Ring, false, "зелёный"},
    {QColor(24, 64, 200), Mark::Bar, true, "синий"},
    {QColor(75, 40, 20), Mark::Cross, true, "коричневый"},
    {QColor(196, 136, 232), Mark::Triangle, false, "сиреневый"},
};

// A ball of code 1..5 with its mark, at `centre` with `radius`.
void DrawBallOfCode(QPainter& p, QPointF centre, qreal radius, int code, bool marked = true) {
    const Ball& ball = kBalls[code - 1];
    DrawBall(p, centre, radius, ball.colour, marked ? ball.mark : Mark::None, ball.lightMark);
}

// A picture of `width` x `height` logical pixels drawn `scale` times its
// size at `dpr`, on the ground: the painter's own scale, as a painter takes
// no pixel ratio below 1.
template <class Draw>
QImage Scaled(int width, int height, qreal dpr, double scale, Draw draw) {
    QImage image(std::max(1, static_cast<int>(std::ceil(width * scale * dpr))),
                 std::max(1, static_cast<int>(std::ceil(height * scale * dpr))), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(widgets::GroundColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}

void DrawTitle(QPainter& p);

}  // namespace

QColor BallColour(int code) { return code >= 1 && code <= 5 ? kBalls[code - 1].colour : widgets::GroundColour(); }

QString BallName(int code) {
    return code >= 1 && code <= 5 ? QString::fromUtf8(kBalls[code - 1].name) : QString();
}

QImage BallImage(int code, qreal devicePixelRatio, bool marked) {
    if (code < 1 || code > 5) return QImage();
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1.0;
    QImage image(static_cast<int>(std::ceil(kBallWidth * devicePixelRatio)),
                 static_cast<int>(std::ceil(kBallHeight * devicePixelRatio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(widgets::GroundColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBallOfCode(p, QPointF(kBallCentreX, kBallCentreY), kBallRadius, code, marked);
    p.end();
    return image;
}

QPixmap BallPicture(int code, qreal devicePixelRatio) {
    if (code < 1 || code > 5) return QPixmap();
    const QSize size(kBallWidth, kBallHeight);
    return Cached(PictureKey(QLatin1String("ball") + QString::number(code), size, devicePixelRatio), [&] {
        QImage drawn = DrawnPicture(DrawnKind::Ball, code, devicePixelRatio);
        return QPixmap::fromImage(drawn.isNull() ? BallImage(code, devicePixelRatio) : std::move(drawn));
    });
}

double BallScaleFor(QSize cell) {
    return std::min({1.0, cell.width() / double(kBallCellWidth), cell.height() / double(kBallCellHeight)});
}

QPixmap BallPictureScaled(int code, qreal devicePixelRatio, double scale) {
    if (scale >= 1.0 || code < 1 || code > 5) return BallPicture(code, devicePixelRatio);
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1.0;
    // Drawn afresh at the smaller size, as crisp as the full one, rather
    // than the full picture's pixels squeezed.
    const QSize size(kBallWidth, kBallHeight);
    const QString name = QLatin1String("ball") + QString::number(code) + QLatin1Char('x') + KeyNumber(scale);
    return Cached(PictureKey(name, size, devicePixelRatio),
                  [&] {
                      return QPixmap::fromImage(Scaled(kBallWidth, kBallHeight, devicePixelRatio, scale, [&](QPainter& p) {
                          DrawBallOfCode(p, QPointF(kBallCentreX, kBallCentreY), kBallRadius, code);
                      }));
                  });
}

QPixmap CellPictureInPixels(int code, QSize pixels, QSize size, qreal dpr) {
    if (!(dpr > 0)) dpr = 1.0;
    const QString name = QLatin1String("cell") + QString::number(code) + QLatin1Char('-') +
                         QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height()) +
                         QLatin1String("px");
    const QString key = PictureKey(name, size, dpr);
    return Cached(key, [&] {
        QPixmap pm(pixels);
        pm.fill(widgets::GroundColour());
        QPainter p(&pm);
        if (code != 0) {
            QPixmap ball = BallPictureScaled(code, dpr, BallScaleFor(size));
            ball.setDevicePixelRatio(ball.devicePixelRatio() / dpr);  // in this picture's device pixels
            p.drawPixmap(0, 0, ball);
        }
        // The edge in whole device pixels, as thick on every cell: the grid
        // is even at a ratio of 1.25 or 1.5 as at 1 and 2.
        const int line = std::max(1, static_cast<int>(std::floor(dpr)));
        const int w = pixels.width(), h = pixels.height();
        const QColor lit(240, 238, 234), shaded(150, 146, 140);
        p.fillRect(0, 0, w, line, lit);
        p.fillRect(0, 0, line, h, lit);
        p.fillRect(0, h - line, w, line, shaded);
        p.fillRect(w - line, 0, line, h, shaded);
        p.end();
        return pm;
    });
}

QPixmap CellPicture(int code, QSize size, qreal dpr) {
    if (!(dpr > 0)) dpr = 1.0;
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)), static_cast<int>(std::ceil(size.height() * dpr)));
    QPixmap pm = CellPictureInPixels(code, pixels, size, dpr);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

namespace {

// A square icon drawn at the device pixels it is painted at: `pixmap` draws
// it at the side it is asked for, and painting asks for the side the
// painter's device has, so the icon is crisp at any pixel ratio.
class SquareIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = static_cast<int>(std::lround(std::min(rect.width(), rect.height()) * dpr));
        QPixmap pm = pixmap(QSize(side, side), mode, state);
        pm.setDevicePixelRatio(dpr);
        const QSizeF logical = pm.deviceIndependentSize();
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - logical.width()) / 2,
                                    rect.y() + (rect.height() - logical.height()) / 2),
                            pm);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
};

constexpr int kLampSide = 16;  // logical pixels

// The lamp at `side` device pixels, as it was drawn when the game was built
// for the sides a start shows (16 and 32), else drawn now.
QPixmap Lamp(bool on, int side) {
    QImage drawn = DrawnPicture(DrawnKind::Lamp, LampWhich(on, side), 1.0);
    return QPixmap::fromImage(drawn.isNull() ? LampImage(on, side) : std::move(drawn));
}

}  // namespace

namespace {

// Draws the lamp only when the button asks for it, at the device pixels it
// asks for, so a screen of any ratio gets a crisp lamp and the start draws
// just the one the window shows. What it has drawn goes into a plain icon,
// which picks among the sizes and makes the disabled look as any icon does.
class LampIconEngine : public SquareIconEngine {
public:
    QIconEngine* clone() const override { return new LampIconEngine(*this); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) return QPixmap();
        const bool on = state == QIcon::On;
        if (!drawn_.contains({on, side})) {
            drawn_.insert({on, side});
            QPixmap pm = Lamp(on, side);
            drawnIcon_.addPixmap(pm, QIcon::Normal, state);
        }
        // At the side asked for, which is already in device pixels: the
        // plain pixmap call would scale it once more by the largest pixel
        // ratio of all the screens, and a lamp back from a screen of scale 2
        // would show at twice its size.
        return drawnIcon_.pixmap(QSize(side, side), 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kLampSide, kLampSide)}; }

    QString key() const override { return QStringLiteral("krb-lamp"); }

private:
    QSet<std::pair<bool, int>> drawn_;
    QIcon drawnIcon_;
};

}  // namespace

QImage LampImage(bool on, int side) {
    constexpr int kSide = kLampSide;
    const qreal dpr = side / qreal(kSide);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1.5, 1.5, kSide - 3, kSide - 3);
    if (on) {
        QRadialGradient glow(disc.center() - QPointF(2, 2), kSide * 0.6);
        glow.setColorAt(0.0, QColor(150, 240, 140));
        glow.setColorAt(1.0, QColor(20, 140, 40));
        p.setBrush(glow);
        p.setPen(QPen(QColor(10, 80, 20), 1.2));
        p.drawEllipse(disc);
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7.0, 11.0);
        tick.lineTo(11.5, 5.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setBrush(QColor(235, 233, 228));
        p.setPen(QPen(QColor(110, 108, 104), 1.2));
        p.drawEllipse(disc);
    }
    p.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

int LampWhich(bool on, int side) { return side * 2 + (on ? 1 : 0); }

QIcon ToggleIcon() { return QIcon(new LampIconEngine); }

QPixmap TitlePicture(qreal devicePixelRatio) {
    // Kept once drawn: the panel repaints it whenever it is uncovered. At the
    // usual pixel ratios it was drawn when the game was built.
    const QSize size(kTitleWidth, kTitleHeight);
    return Cached(PictureKey(QStringLiteral("title"), size, devicePixelRatio), [&] {
        QImage drawn = DrawnPicture(DrawnKind::Title, 0, devicePixelRatio);
        return QPixmap::fromImage(drawn.isNull() ? TitleImage(devicePixelRatio) : std::move(drawn));
    });
}

QPixmap TitlePictureFor(QSize room, qreal devicePixelRatio) {
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1.0;
    const double scale =
        std::min({1.0, room.width() / double(kTitleShownWidth), room.height() / double(kTitleShownHeight)});
    if (scale >= 1.0) return TitlePicture(devicePixelRatio);
    const QSize size(kTitleWidth, kTitleHeight);
    return Cached(PictureKey(QLatin1String("title-x") + KeyNumber(scale), size, devicePixelRatio), [&] {
        return QPixmap::fromImage(Scaled(kTitleWidth, kTitleHeight, devicePixelRatio, scale, DrawTitle));
    });
}

QImage TitleImage(qreal devicePixelRatio) {
    if (!(devicePixelRatio > 0)) devicePixelRatio = 1.0;
    QImage image(static_cast<int>(std::ceil(kTitleWidth * devicePixelRatio)),
                 static_cast<int>(std::ceil(kTitleHeight * devicePixelRatio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&image);
    DrawTitle(p);
    p.end();
    return image;
}

namespace {

void DrawTitle(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, kTitleHeight);
    sky.setColorAt(0.0, QColor(34, 46, 104));
    sky.setColorAt(1.0, QColor(88, 46, 120));
    p.fillRect(QRectF(0, 0, kTitleWidth, kTitleHeight), sky);

    // Faint large balls in the background.
    p.setPen(Qt::NoPen);
    const struct { qreal x, y, r; int alpha; } glows[] = {
        {132, 22, 30, 40}, {20, 96, 26, 30}, {150, 96, 18, 36}};
    for (const auto& g : glows) {
        QRadialGradient glow(QPointF(g.x, g.y), g.r);
        glow.setColorAt(0.0, QColor(255, 255, 255, g.alpha));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(g.x, g.y), g.r, g.r);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    font.setBold(true);
    p.setFont(font);
    const QString title = QStringLiteral("Кромбики");
    const QRectF textBox(4, 8, 122, 30);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(textBox.translated(1.5, 1.5), Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.setPen(QColor(255, 244, 200));
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, title);

    // The five colours on a gentle arc under the title.
    for (int code = 1; code <= 5; ++code) {
        const qreal x = 17 + (code - 1) * 24;
        const qreal y = 68 - 3.0 * std::abs(code - 3);
        DrawBallOfCode(p, QPointF(x, y), 10.0, code);
    }
}

}  // namespace

QImage IconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (size < 24) {
        DrawBallOfCode(p, QPointF(s * 0.48, s * 0.48), s * 0.42, 1);
    } else {
        DrawBallOfCode(p, QPointF(s * 0.27, s * 0.70), s * 0.24, 2);
        DrawBallOfCode(p, QPointF(s * 0.71, s * 0.70), s * 0.24, 3);
        DrawBallOfCode(p, QPointF(s * 0.49, s * 0.30), s * 0.25, 1);
    }
    p.end();
    return image;
}

namespace {

// Draws the icon only when a size of it is asked for, and at exactly that
// size, so that a large icon is as crisp as a small one. The window system
// takes every size the icon lists when a window first shows; the list holds
// only the small ones, which are quick to draw.
class WindowIconEngine : public SquareIconEngine {
public:
    QIconEngine* clone() const override { return new WindowIconEngine(*this); }

    // One look for every mode and state: the icon only ever marks windows.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) return QPixmap();
        return Cached(PictureKey(QStringLiteral("window-icon"), QSize(side, side), 1.0), [side] {
            QImage drawn = DrawnPicture(DrawnKind::Icon, side, 1.0);
            return QPixmap::fromImage(drawn.isNull() ? IconImage(side) : std::move(drawn));
        });
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QString key() const override { return QStringLiteral("krb-window-icon"); }
};

}  // namespace

QIcon WindowIcon() { return QIcon(new WindowIconEngine); }

}  // namespace krb::pictures
