#include "widgets/fitting_label.h"

#include <algorithm>

#include "widgets/look.h"

namespace krb::widgets {

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent), full_(font()) {
    setTextFormat(Qt::PlainText);
}

void FittingLabel::setFullFont(const QFont& font) {
    full_ = font;
    fit();
}

void FittingLabel::setText(const QString& text) {
    QLabel::setText(text);
    fit();
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void FittingLabel::paintEvent(QPaintEvent* event) {
    if (text() != fitted_) fit();
    QLabel::paintEvent(event);
}

void FittingLabel::fit() {
    fitted_ = text();
    // The label's own margins and indent take from the room; on a small
    // screen its height may be short of the full font too.
    const QSize room(contentsRect().width() - std::max(0, indent()) - 1, contentsRect().height());
    const QFont fitting = FontFitting(full_, text(), room);
    if (fitting != font()) setFont(fitting);
}

}  // namespace krb::widgets
