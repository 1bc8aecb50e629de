#include "pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace krb::ui {

namespace {

// One shaded ball: a soft shadow to the lower right, a body lit from the
// upper left, and a small highlight.
void DrawBall(QPainter& p, QPointF centre, qreal radius, const QColor& base) {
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

// The key of a picture `name` of `size` logical pixels at ratio `dpr`.
QString PictureKey(const QString& name, QSize size, qreal dpr) {
    return QStringLiteral("krb-%1-%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(dpr, 0, 'g', 17);
}

QPixmap Canvas(int width, int height, qreal dpr) {
    if (!(dpr > 0)) dpr = 1.0;
    QPixmap pm(static_cast<int>(std::ceil(width * dpr)), static_cast<int>(std::ceil(height * dpr)));
    pm.setDevicePixelRatio(dpr);
    return pm;
}

}  // namespace

namespace {

// The five balls: their colours and the words a screen reader says for them.
struct Ball {
    QColor colour;
    const char* name;
};
const Ball kBalls[5] = {
    {QColor(214, 34, 34), "красный"},
    {QColor(38, 164, 52), "зелёный"},
    {QColor(36, 78, 214), "синий"},
    {QColor(128, 74, 32), "коричневый"},
    {QColor(172, 104, 214), "сиреневый"},
};

}  // namespace

QColor BallColour(int code) { return code >= 1 && code <= 5 ? kBalls[code - 1].colour : GroundColour(); }

QString BallName(int code) {
    return code >= 1 && code <= 5 ? QString::fromUtf8(kBalls[code - 1].name) : QString();
}

QPixmap BallPicture(int code, qreal devicePixelRatio) {
    if (code < 1 || code > 5) return QPixmap();
    const QSize size(kBallWidth, kBallHeight);
    return Cached(PictureKey(QStringLiteral("ball%1").arg(code), size, devicePixelRatio), [&] {
        QPixmap pm = Canvas(size.width(), size.height(), devicePixelRatio);
        pm.fill(GroundColour());
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        DrawBall(p, QPointF(15.0, 15.5), 12.8, BallColour(code));
        p.end();
        return pm;
    });
}

QPixmap CellPicture(int code, QSize size, qreal dpr) {
    return Cached(PictureKey(QStringLiteral("cell%1").arg(code), size, dpr), [&] {
        QPixmap pm = Canvas(size.width(), size.height(), dpr);
        pm.fill(GroundColour());
        QPainter p(&pm);
        if (code != 0) p.drawPixmap(0, 0, BallPicture(code, dpr));
        const QRect r(QPoint(0, 0), size);
        p.setPen(QColor(240, 238, 234));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(150, 146, 140));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.end();
        return pm;
    });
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

QPixmap Lamp(bool on, qreal dpr) {
    constexpr int kSide = kLampSide;
    QPixmap pm = Canvas(kSide, kSide, dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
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
    return pm;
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
            QPixmap pm = Lamp(on, side / qreal(kLampSide));
            pm.setDevicePixelRatio(1.0);
            drawnIcon_.addPixmap(pm, QIcon::Normal, state);
        }
        return drawnIcon_.pixmap(QSize(side, side), mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kLampSide, kLampSide)}; }

    QString key() const override { return QStringLiteral("krb-lamp"); }

private:
    QSet<std::pair<bool, int>> drawn_;
    QIcon drawnIcon_;
};

}  // namespace

QIcon ToggleIcon() { return QIcon(new LampIconEngine); }

QPixmap TitlePicture(qreal devicePixelRatio) {
    // Kept once drawn: the panel repaints it whenever it is uncovered.
    const QSize size(kTitleWidth, kTitleHeight);
    return Cached(PictureKey(QStringLiteral("title"), size, devicePixelRatio), [&] {
        QPixmap pm = Canvas(kTitleWidth, kTitleHeight, devicePixelRatio);
        QPainter p(&pm);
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
            DrawBall(p, QPointF(x, y), 10.0, BallColour(code));
        }
        p.end();
        return pm;
    });
}

QImage IconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (size < 24) {
        DrawBall(p, QPointF(s * 0.48, s * 0.48), s * 0.42, BallColour(1));
    } else {
        DrawBall(p, QPointF(s * 0.27, s * 0.70), s * 0.24, BallColour(2));
        DrawBall(p, QPointF(s * 0.71, s * 0.70), s * 0.24, BallColour(3));
        DrawBall(p, QPointF(s * 0.49, s * 0.30), s * 0.25, BallColour(1));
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
        return Cached(PictureKey(QStringLiteral("window-icon"), QSize(side, side), 1.0),
                      [side] { return QPixmap::fromImage(IconImage(side)); });
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QString key() const override { return QStringLiteral("krb-window-icon"); }
};

}  // namespace

QIcon WindowIcon() { return QIcon(new WindowIconEngine); }

}  // namespace krb::ui
