#pragma once
// `Timer1`, the blink of the selected ball: a QTimer of 200 ms behind the
// rules' timer switch. Off when the window opens.

#include <QTimer>

#include "board/seams.h"

namespace krb::session {

class QtBlinkTimer : public krb::BlinkTimer {
public:
    static constexpr int kInterval = 200;  // ms

    explicit QtBlinkTimer(QObject* parent = nullptr);

    // Switching on a timer that is already on changes nothing: the ticks go
    // on at their pace.
    void setEnabled(bool on) override;
    bool isEnabled() const override { return timer_->isActive(); }

    QTimer* timer() const { return timer_; }

private:
    QTimer* timer_;
};

}  // namespace krb::session
