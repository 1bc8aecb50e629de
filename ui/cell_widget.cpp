#include "cell_widget.h"

#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <cmath>

#include "pictures.h"

namespace krb::ui {

CellWidget::CellWidget(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("Pole%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CellWidget::setCode(int code) { code_ = code; }

namespace {

// What a cell of this size shows for a code: the picture on the ground,
// clipped, with a thin raised edge that marks out the grid. The edge lies
// over the picture's clipped right and bottom, which are ground there anyway.
// Drawn once for each code, size and pixel ratio and shared by every cell,
// so painting a cell is a single copy.
QPixmap CellPicture(int code, QSize size, qreal dpr) {
    static QHash<qint64, QPixmap> drawn;
    const qint64 key = ((qint64(code) * 0x10000 + (size.width() & 0xffff)) * 0x10000 + (size.height() & 0xffff)) *
                           100000 +
                       std::llround(dpr * 1000);
    const auto it = drawn.constFind(key);
    if (it != drawn.constEnd()) return *it;

    QPixmap pm(static_cast<int>(std::ceil(size.width() * dpr)), static_cast<int>(std::ceil(size.height() * dpr)));
    pm.setDevicePixelRatio(dpr);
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
    drawn.insert(key, pm);
    return pm;
}

}  // namespace

void CellWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, CellPicture(code_, size(), devicePixelRatioF()));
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

}  // namespace krb::ui
