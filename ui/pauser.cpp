#include "pauser.h"

#include <thread>

namespace krb::ui {

SleepPauser::SleepPauser()
    : SleepPauser([] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); }) {}

SleepPauser::SleepPauser(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void SleepPauser::pause(int milliseconds) {
    if (milliseconds <= 0) return;
    const Clock::duration length = std::chrono::milliseconds(milliseconds);
    const Clock::time_point now = now_();
    // Counted from when the last pause was due to end, not from when the
    // thread woke: a late wake-up shortens the next pause instead of adding
    // up over a walk.
    Clock::time_point end = lastEnd_ ? *lastEnd_ + length : now + length;
    if (end <= now) end = now + length;
    lastEnd_ = end;
    sleepUntil_(end);
}

}  // namespace krb::ui
