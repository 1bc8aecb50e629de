#pragma once
// The pauses of the animations: they block the game's one thread, so no click
// and no tick is handled while a ball travels or a run vanishes. Before each
// pause every change so far is put on the screen in one go, and the pauses
// keep time by the clock, so that a ball of n steps takes n x 50 ms however
// long the drawing of each step takes.

#include <chrono>
#include <functional>
#include <optional>

#include "seams.h"

namespace krb::ui {

// Sleeps the one thread. A pause that follows another one ends its full
// length after the end of that one, not after the drawing in between: the
// steps of a walk then follow each other every 50 ms. When the work since
// the last pause took longer than the pause itself, or after restart(), the
// pause lasts its full length from now, so every change stays on the screen
// for a moment before the next.
class SleepPauser : public krb::Pauser {
public:
    using Clock = std::chrono::steady_clock;

    // The real clock and real sleeps.
    SleepPauser();
    // Tests pass a clock of their own and record the sleeps.
    SleepPauser(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil);

    void pause(int milliseconds) override;

    // The next pause starts a new animation: it lasts its full length.
    void restart() { lastEnd_.reset(); }

private:
    std::function<Clock::time_point()> now_;
    std::function<void(Clock::time_point)> sleepUntil_;
    std::optional<Clock::time_point> lastEnd_;  // when the last pause was due to end
};

// Puts every pending change on the screen and then pauses: the changes of a
// step, such as the emptied cell and the cell the ball moved to, go to the
// screen together, each on the screen before the pause begins.
class ShowThenPause : public krb::Pauser {
public:
    ShowThenPause(krb::Pauser& pauser, std::function<void()> showChanges)
        : pauser_(pauser), showChanges_(std::move(showChanges)) {}

    void pause(int milliseconds) override {
        showChanges_();
        pauser_.pause(milliseconds);
    }

private:
    krb::Pauser& pauser_;
    std::function<void()> showChanges_;
};

}  // namespace krb::ui
