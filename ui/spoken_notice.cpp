#include "ui/spoken_notice.h"

#include <QAccessible>
#include <QEvent>
#include <QWidget>

#include "widgets/accessible_role.h"

namespace krb::ui {

SpokenNotice::SpokenNotice(QWidget& window) : window_(window) {}

SpokenNotice::~SpokenNotice() {
    if (bar_ != nullptr) window_.removeEventFilter(this);
}

bool SpokenNotice::eventFilter(QObject* watched, QEvent* event) {
    // A notice shown again with its window would be said again when the
    // window comes back: the notices go with the window.
    if (watched == &window_ && event->type() == QEvent::Hide)
        for (QPointer<QWidget>& note : notes_)
            if (note != nullptr) note->hide();
    return QObject::eventFilter(watched, event);
}

void SpokenNotice::say(const QString& text) {
    if (!QAccessible::isActive() || text.isEmpty()) return;
    if (bar_ == nullptr) {
        // Of no size, in the corner: it covers nothing and takes no click.
        bar_ = new QWidget(&window_);
        widgets::SetAccessibleRole(*bar_, QAccessible::StatusBar);
        bar_->setGeometry(0, 0, 0, 0);
        bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QPointer<QWidget>& note : notes_) {
            note = new QWidget(bar_);
            widgets::SetAccessibleRole(*note, QAccessible::Notification);
            note->setGeometry(0, 0, 0, 0);
            note->hide();
        }
        bar_->show();
        window_.installEventFilter(this);
    }
    QWidget* note = notes_[next_];
    next_ = (next_ + 1) % notes_.size();
    if (note == nullptr) return;
    note->hide();
    note->setAccessibleName(text);
    note->show();
    // The one before it has been said by now or is being said: it keeps its
    // text, and is shown again only with its next message.
    for (QPointer<QWidget>& other : notes_)
        if (other != nullptr && other != note) other->hide();
}

}  // namespace krb::ui
