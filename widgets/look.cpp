#include "widgets/look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace krb::ui {

QColor GroundColour() { return QColor(212, 208, 200); }

QPalette GamePalette(const QPalette& base) {
    QPalette palette = base;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, GroundColour());
    return palette;
}

namespace {

QFont SansFont(double points) {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QFont TableFont() { return SansFont(9.75); }

QFont WindowFont() { return SansFont(8); }

namespace {

// Draws a dark dotted frame inside a button that has the keyboard, over the
// style's own faint hint, so the focus is seen on every button of the game.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;

    // The program's own palette is the style's, with the game's ground, so
    // no palette is set on top of it: every widget then shares the one
    // palette, and the buttons share the panels the style draws for them.
    void polish(QPalette& palette) override {
        QProxyStyle::polish(palette);
        palette = GamePalette(palette);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        painter->save();
        const qreal dpr = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // A line of whole device pixels: crisp at any scale.
        QPen pen(QColor(20, 20, 20), std::max(1.0, std::floor(dpr)));
        pen.setCosmetic(true);
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QRectF inside = QRectF(option->rect).adjusted(3.5, 3.5, -3.5, -3.5);
        painter->drawRect(inside);
        painter->restore();
    }
};

}  // namespace

void ApplyGameLook(QApplication& app) {
    QApplication::setStyle(new FocusFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    (void)app;
}

QFont FontFittingWidth(QFont base, const QString& text, int width, qreal smallest) {
    for (qreal size = base.pointSizeF(); size > smallest; size -= 0.25) {
        base.setPointSizeF(size);
        if (QFontMetrics(base).horizontalAdvance(text) <= width) return base;
    }
    base.setPointSizeF(smallest);
    return base;
}

QFont FontFittingWrapped(QFont base, const QString& text, int width, int height, qreal smallest) {
    for (qreal size = base.pointSizeF(); size > smallest; size -= 0.25) {
        base.setPointSizeF(size);
        const QRect needed = QFontMetrics(base).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        if (needed.height() <= height) return base;
    }
    base.setPointSizeF(smallest);
    return base;
}

void ShowBesideCaption(const QLabel& caption, QLabel& value) {
    const QPoint captionAt = caption.mapTo(caption.window(), QPoint(0, 0));
    const QPoint valueAt = value.mapTo(value.window(), QPoint(0, 0));
    const int captionEnd = captionAt.x() + caption.contentsMargins().left() +
                           QFontMetrics(caption.font()).horizontalAdvance(caption.text());
    const int gap = std::max(3, QFontMetrics(value.font()).averageCharWidth() / 2);
    value.setIndent(std::max(0, captionEnd + gap - valueAt.x()));
    value.setAccessibleName(caption.text() + ' ' + value.text());
}

}  // namespace krb::ui
