#include "session/frame_clock.h"

#include <algorithm>
#include <utility>

namespace krb::session {

QtFrameClock::QtFrameClock() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A timer counts whole milliseconds; it is armed again for what is
        // left rather than let a frame come before its time.
        if (now() < deadline_) {
            arm();
            return;
        }
        std::function<void()> due = std::exchange(due_, {});
        if (due) due();
    });
}

FrameClock::TimePoint QtFrameClock::now() const { return std::chrono::steady_clock::now(); }

void QtFrameClock::wakeAt(TimePoint deadline, std::function<void()> due) {
    deadline_ = deadline;
    due_ = std::move(due);
    arm();
}

void QtFrameClock::cancel() {
    timer_.stop();
    due_ = {};
}

void QtFrameClock::arm() {
    using std::chrono::milliseconds;
    const auto left = std::chrono::ceil<milliseconds>(deadline_ - now());
    timer_.start(static_cast<int>(std::max<milliseconds::rep>(0, left.count())));
}

}  // namespace krb::session
