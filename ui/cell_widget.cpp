#include "cell_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "pictures.h"

namespace krb::ui {

CellWidget::CellWidget(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("Pole%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CellWidget::setCode(int code) { code_ = code; }

void CellWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, GroundColour());
    if (code_ != 0) p.drawPixmap(0, 0, BallPicture(code_, devicePixelRatioF()));
    // A thin raised edge marks out the grid; it lies over the picture's
    // clipped right and bottom, which are ground there anyway.
    p.setPen(QColor(240, 238, 234));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(150, 146, 140));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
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
