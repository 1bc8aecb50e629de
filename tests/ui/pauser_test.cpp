/*
 * Checks the pausing of animations on a simulated clock, on the real one, and with a redraw before
 * each pause. The scenario test hands SleepPauser two callbacks, one that reads a local time and
 * one that records the requested wake-up and moves that time on, so nothing really sleeps there.
 * Each step adds its work to the time, then compares the recorded wake-up with the expected one.
 * Time and pauser last for one scenario, so a step's result depends on those before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pauser.h"

namespace krb::ui {
namespace {

using Clock = SleepPauser::Clock;
using std::chrono::milliseconds;

// One pause of a scenario: the work before it (the clock moves on by
// `work` ms), the pause asked for, the moment (ms from the start) the
// thread is expected to sleep until, or -1 for no sleep at all, and how much
// later than asked the thread wakes.
struct Step {
    int work;
    int pause;
    int until;
    int wakesLate = 0;
    // Calls restart() after the step's work and before its pause, so the old rhythm is dropped: at
    // 60 ms a 50 ms pause then ends at 110, not 100.
    bool restartFirst = false;
};

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

// A pause is expected to end its length after the previous end, not after now: woken late at 54
// with 1 ms of work, the next still ends at 100. If that moment is not ahead of now, a full pause
// starts from now.
TEST(SleepPauser, KeepsTheStepsOfAWalkToTheClock) {
    for (const Scenario& sc : {
             Scenario{"the first pause lasts its full length", {{0, 50, 50}}},
             Scenario{"the drawing between pauses does not add up over a walk",
                      {{0, 50, 50}, {2, 50, 100}, {3, 50, 150}, {1, 50, 200}}},
             Scenario{"a late wake-up shortens the next pause instead of adding to the walk",
                      {{0, 50, 50, 4}, {1, 50, 100}, {1, 50, 150}}},
             Scenario{"work longer than a pause: the next pause is a full one from now",
                      {{0, 50, 50}, {70, 50, 170}, {2, 50, 220}}},
             Scenario{"work exactly as long as the pause: still a full pause", {{0, 50, 50}, {50, 50, 150}}},
             Scenario{"a new animation after a while waits its full first pause",
                      {{0, 50, 50}, {2, 50, 100}, {5000, 50, 5150}}},
             Scenario{"after restart the next pause is a full one even right after the last",
                      {{0, 50, 50}, {10, 50, 110, 0, true}, {1, 50, 160}}},
             Scenario{"a pause of nothing neither sleeps nor breaks the walk's time",
                      {{0, 50, 50}, {1, 0, -1}, {1, -5, -1}, {1, 50, 100}}},
             Scenario{"pauses of other lengths follow the same rule", {{0, 20, 20}, {3, 50, 70}, {1, 10, 80}}},
         }) {
        const Clock::time_point origin{};
        Clock::time_point now = origin;
        std::vector<int> slept;
        int late = 0;
        SleepPauser pauser([&] { return now; },
                           [&](Clock::time_point until) {
                               slept.push_back(static_cast<int>((until - origin) / milliseconds(1)));
                               now = until + milliseconds(late);
                           });
        for (size_t i = 0; i < sc.steps.size(); ++i) {
            const Step& st = sc.steps[i];
            now += milliseconds(st.work);
            // The sleep callback reads this by reference, so it must be set before pause() runs.
            late = st.wakesLate;
            if (st.restartFirst) pauser.restart();
            slept.clear();
            pauser.pause(st.pause);
            if (st.until < 0) {
                EXPECT_TRUE(slept.empty()) << sc.what << ", step " << i;
            } else {
                // Stops the test here, since front() on an empty vector is undefined.
                ASSERT_EQ(slept.size(), 1u) << sc.what << ", step " << i;
                EXPECT_EQ(slept.front(), st.until) << sc.what << ", step " << i;
            }
        }
    }
}

TEST(SleepPauser, TheRealOneSleepsAtLeastThePause) {
    SleepPauser pauser;
    const Clock::time_point before = Clock::now();
    pauser.pause(5);
    // Only a lower bound, as the system may wake a thread later than asked.
    EXPECT_GE(Clock::now() - before, milliseconds(5));
}

TEST(ShowThenPause, ShowsTheChangesBeforeEveryPause) {
    std::vector<std::string> order;
    struct Inner : krb::Pauser {
        // A local struct cannot capture the test's variables, so it gets a pointer to the log that
        // the show callback also writes.
        std::vector<std::string>* order;
        void pause(int ms) override { order->push_back("pause " + std::to_string(ms)); }
    } inner;
    inner.order = &order;
    ShowThenPause pauser(inner, [&] { order.push_back("show"); });
    pauser.pause(50);
    pauser.pause(20);
    EXPECT_EQ(order, (std::vector<std::string>{"show", "pause 50", "show", "pause 20"}));
}

}  // namespace
}  // namespace krb::ui
