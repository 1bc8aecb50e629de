/*
 * Switches on and off a repeating QTimer that its parent, if given, deletes.
 */
#include "session/qt_blink_timer.h"

namespace krb::session {

QtBlinkTimer::QtBlinkTimer(QObject* parent) : timer_(new QTimer(parent)) {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kInterval);
    timer_->setTimerType(Qt::PreciseTimer);
}

void QtBlinkTimer::setEnabled(bool on) {
    // Calling start() on a running timer would begin its 200 ms wait anew.
    if (on && !timer_->isActive()) timer_->start();
    if (!on) timer_->stop();
}

}  // namespace krb::session
