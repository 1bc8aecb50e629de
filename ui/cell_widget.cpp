#include "ui/cell_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/pictures.h"

namespace krb::ui {

namespace {

// The cursor, in whole device pixels so it is crisp at any scale: a dark
// line round the cell's edge and thick dark corners. The ball is round and
// sits inside the edge, so the corners and the edge are ground whatever
// colour the ball is, and the cursor never covers it.
void DrawCursor(QPainter& p, QSize size, qreal dpr) {
    const int w = static_cast<int>(std::floor(size.width() * dpr));
    const int h = static_cast<int>(std::floor(size.height() * dpr));
    const int line = std::max(1, static_cast<int>(std::lround(dpr)));
    const int thick = std::max(3, static_cast<int>(std::lround(3 * dpr)));
    const int arm = std::max(thick + 2, std::min(w, h) / 4);
    const QColor ink(16, 16, 16);
    p.save();
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);  // device pixels from here
    p.setRenderHint(QPainter::Antialiasing, false);
    // The edge.
    p.fillRect(0, 0, w, line, ink);
    p.fillRect(0, h - line, w, line, ink);
    p.fillRect(0, 0, line, h, ink);
    p.fillRect(w - line, 0, line, h, ink);
    // The corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - arm, 0), QPoint(0, h - thick), QPoint(w - arm, h - thick)})
        p.fillRect(QRect(corner, QSize(arm, thick)), ink);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - thick, 0), QPoint(0, h - arm), QPoint(w - thick, h - arm)})
        p.fillRect(QRect(corner, QSize(thick, arm)), ink);
    p.restore();
}

// A cell as a screen reader sees it: a cell of the board, which can take
// the keyboard and be selected, and tells whether its ball is.
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(CellWidget* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const auto* cell = static_cast<const CellWidget*>(widget());
        s.focusable = true;
        s.selectable = true;
        s.selected = cell->isSelected();
        return s;
    }
};

QAccessibleInterface* CellAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CellWidget::staticMetaObject.className()) && object->isWidgetType())
        return new CellAccessible(static_cast<CellWidget*>(object));
    return nullptr;
}

}  // namespace

CellWidget::CellWidget(int index, QWidget* parent) : QWidget(parent), index_(index) {
    static const bool factory = [] {
        QAccessible::installFactory(CellAccessibleFactory);
        return true;
    }();
    (void)factory;
    setObjectName(QStringLiteral("Pole%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the cell the keyboard; which cell Tab reaches is the
    // board's cursor's business.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(spokenName());
}

void CellWidget::setCode(int code) { setCodeAndSelection(code, selected_); }

void CellWidget::setSelectedBall(int code) { setCodeAndSelection(code_, code); }

void CellWidget::setCodeAndSelection(int code, int selectedBall) {
    code_ = code;
    const bool selectionChanged = (selected_ != 0) != (selectedBall != 0);
    selected_ = selectedBall;
    announce();
    if (!selectionChanged) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QString CellWidget::spokenName() const {
    const int shown = code_ != 0 ? code_ : selected_;  // hidden by the blink: still its ball
    QString name = QStringLiteral("Клетка %1, %2: ").arg(column()).arg(row());
    name += shown != 0 ? BallName(shown) + QStringLiteral(" шар") : QStringLiteral("пусто");
    if (selected_ != 0) name += QStringLiteral(", выбран");
    return name;
}

void CellWidget::announce() {
    // A new name is announced to a screen reader; the blink, which only
    // hides and shows the selected ball, changes nothing it hears.
    const QString name = spokenName();
    if (name != accessibleName()) setAccessibleName(name);
}

void CellWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, CellPicture(code_, size(), devicePixelRatioF()));
    if (hasFocus()) DrawCursor(p, size(), p.device()->devicePixelRatioF());
    paintedCode_ = code_;
}

// A click is a press and a release of the left button on the same cell.
void CellWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void CellWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && rect().contains(event->position().toPoint())) emit clicked(index_);
}

void CellWidget::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        event->ignore();  // Ctrl+N and the like are the main window's
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left: emit stepped(index_, -1, 0); break;
        case Qt::Key_Right: emit stepped(index_, 1, 0); break;
        case Qt::Key_Up: emit stepped(index_, 0, -1); break;
        case Qt::Key_Down: emit stepped(index_, 0, 1); break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Held down, the key acts once, as one click.
            if (!event->isAutoRepeat()) emit clicked(index_);
            break;
        default: event->ignore(); return;
    }
    event->accept();
}

void CellWidget::focusInEvent(QFocusEvent*) {
    update();
    emit focused(index_);
}

void CellWidget::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace krb::ui
