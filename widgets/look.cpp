#include "widgets/look.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace krb::widgets {

QColor GroundColour() { return QColor(212, 208, 200); }

namespace {

QPalette MakeGamePalette() {
    // Every role in every group, so that nothing of a desktop theme's palette
    // (a dark one's white text, say) shows on the game's light ground. Each
    // text stands at least 4.5 : 1 against what it is drawn on.
    const QColor ground = GroundColour();
    const QColor ink(0, 0, 0);
    const QColor paper(255, 255, 255);
    const QColor greyInk(84, 82, 78);  // disabled text: 5.1 : 1 on the ground, 7.8 : 1 on white
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool on = group != QPalette::Disabled;
        palette.setColor(group, QPalette::Window, ground);
        palette.setColor(group, QPalette::WindowText, on ? ink : greyInk);
        palette.setColor(group, QPalette::Base, on ? paper : ground);
        palette.setColor(group, QPalette::AlternateBase, QColor(236, 234, 230));
        palette.setColor(group, QPalette::Text, on ? ink : greyInk);
        palette.setColor(group, QPalette::PlaceholderText, greyInk);
        palette.setColor(group, QPalette::Button, ground);
        palette.setColor(group, QPalette::ButtonText, on ? ink : greyInk);
        palette.setColor(group, QPalette::BrightText, paper);
        palette.setColor(group, QPalette::Light, paper);
        palette.setColor(group, QPalette::Midlight, QColor(234, 232, 228));
        palette.setColor(group, QPalette::Mid, QColor(160, 156, 150));
        palette.setColor(group, QPalette::Dark, QColor(120, 117, 112));
        palette.setColor(group, QPalette::Shadow, QColor(60, 58, 56));
        palette.setColor(group, QPalette::Highlight, on ? QColor(38, 79, 140) : QColor(100, 98, 94));
        palette.setColor(group, QPalette::HighlightedText, paper);
        palette.setColor(group, QPalette::Link, QColor(0, 51, 170));
        palette.setColor(group, QPalette::LinkVisited, QColor(102, 34, 136));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, ink);
    }
    return palette;
}

}  // namespace

QPalette GamePalette() {
    // Made once: the style, the program and every window ask for it, at
    // the start and whenever a theme changes, and all share one copy.
    static const QPalette palette = MakeGamePalette();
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

    // The program's own palette is the style's: the game's, whatever the
    // desktop's theme, so no palette is set on top of it and every widget
    // shares the one palette.
    void polish(QPalette& palette) override {
        QProxyStyle::polish(palette);
        palette = GamePalette();
    }
    QPalette standardPalette() const override { return GamePalette(); }

    // A button's panel is drawn once for each size and state and kept, and
    // the buttons of one size share it. The kept panel is found by the
    // palette's identity as well, and every widget holds a copy of its own
    // of the one program palette: a panel drawn in a copy equal to the
    // program's palette is kept under the program's, so that the column of
    // commands draws three panels at the start (its buttons come in two
    // heights, and "Звуки" is pressed in) rather than seven.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonCommand) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                const QPalette program = QApplication::palette();
                if (!button->palette.isCopyOf(program) && button->palette == program) {
                    QStyleOptionButton shared = *button;
                    shared.palette = program;
                    QProxyStyle::drawPrimitive(element, &shared, painter, widget);
                    return;
                }
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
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
        // Clear of the caption: on a button too low for the usual inset the
        // frame keeps to the inside of the bevel.
        const qreal air = (option->rect.height() - option->fontMetrics.height()) / 2.0 - 0.5;
        const qreal inset = std::clamp(air, 1.5, 3.5);
        const QRectF inside = QRectF(option->rect).adjusted(inset, inset, -inset, -inset);
        painter->drawRect(inside);
        painter->restore();
    }
};

}  // namespace

void ApplyGameLook(QApplication& app) {
    QApplication::setStyle(new FocusFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // Set as the program's own as well: a theme that sets the program's
    // palette later (a theme tool's change of scheme while the game runs)
    // leaves a program's own palette alone.
    QApplication::setPalette(GamePalette());
    (void)app;
}

QFont FontFitting(QFont base, const QString& text, QSize room, qreal smallest) {
    for (qreal size = base.pointSizeF(); size > smallest; size -= 0.25) {
        base.setPointSizeF(size);
        const QFontMetrics metrics(base);
        if (metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height()) return base;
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

namespace {

// The font a control had before its caption was first fitted: every later
// fitting (the window fitted to another screen) starts from it again.
constexpr const char* kCaptionFont = "krbCaptionFont";

QFont CaptionFont(QWidget& control) {
    const QVariant kept = control.property(kCaptionFont);
    if (kept.isValid()) return kept.value<QFont>();
    control.setProperty(kCaptionFont, control.font());
    return control.font();
}

void SetFittedFont(QWidget& control, const QFont& fitted) {
    if (fitted != control.font()) control.setFont(fitted);
}

// The room a button's style leaves for its caption: inside its bevel, less
// its icon and a little air on either side.
void FitButton(QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features = QStyleOptionButton::None;
    if (button.isDefault() || button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFont full = CaptionFont(button);
    int width = inside.width() - 4;
    if (!button.icon().isNull()) {
        // The icon keeps its size while there is room for it, and shrinks
        // with the button on a small screen.
        const QVariant keptSize = button.property("krbIconSide");
        const int side = keptSize.isValid() ? keptSize.toInt() : button.iconSize().height();
        if (!keptSize.isValid()) button.setProperty("krbIconSide", side);
        const int shown = std::clamp(inside.height() - 2, 1, side);
        button.setIconSize(QSize(shown, shown));
        width -= shown + 4;
    }
    SetFittedFont(button, FontFitting(full, button.text().remove(QLatin1Char('&')), QSize(width, inside.height())));
}

void FitLabel(QLabel& label) {
    // A label of the game's own kind fits itself; one that wraps its text has
    // been given its font for the lines it needs.
    if (label.metaObject() != &QLabel::staticMetaObject || label.wordWrap() || label.text().isEmpty()) return;
    const QRect inside = label.contentsRect();
    const QFont full = CaptionFont(label);
    SetFittedFont(label, FontFitting(full, label.text(), QSize(inside.width() - std::max(0, label.indent()),
                                                                inside.height())));
}

void FitComboBox(QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    const QFont full = CaptionFont(box);
    SetFittedFont(box, FontFitting(full, QString(), QSize(QWIDGETSIZE_MAX, field.height())));
}

}  // namespace

void FitCaptions(QWidget& window) {
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) FitButton(*button);
    // Buttons of one size side by side (the main window's column of
    // commands) share the smallest of their fonts, so that they read as one
    // row of captions.
    for (QPushButton* button : buttons) {
        QFont shared = button->font();
        for (const QPushButton* other : buttons) {
            if (other->parentWidget() == button->parentWidget() && other->size() == button->size() &&
                other->font().pointSizeF() < shared.pointSizeF())
                shared.setPointSizeF(other->font().pointSizeF());
        }
        SetFittedFont(*button, shared);
    }
    for (QLabel* label : window.findChildren<QLabel*>()) FitLabel(*label);
    for (QComboBox* box : window.findChildren<QComboBox*>()) FitComboBox(*box);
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

}  // namespace krb::widgets
