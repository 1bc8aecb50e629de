#pragma once
// The clock the board's animations keep to: the time of each frame and the
// one timer that plays them. Tests move it by hand.

#include <QTimer>
#include <chrono>
#include <functional>

namespace krb::session {

// The clock the frames keep to and the one timer they are played by.
class FrameClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~FrameClock() = default;
    virtual TimePoint now() const = 0;
    // Calls `due` once, as soon as `deadline` has come; a call not yet made
    // is replaced.
    virtual void wakeAt(TimePoint deadline, std::function<void()> due) = 0;
    // Forgets the call not yet made.
    virtual void cancel() = 0;
};

// The steady clock and a precise single-shot QTimer.
class QtFrameClock : public FrameClock {
public:
    QtFrameClock();
    TimePoint now() const override;
    void wakeAt(TimePoint deadline, std::function<void()> due) override;
    void cancel() override;

private:
    void arm();

    QTimer timer_;
    TimePoint deadline_{};
    std::function<void()> due_;
};

}  // namespace krb::session
