#pragma once
// A game whose seams do nothing: no pauses, no sound, no game over, a fixed
// draw and clock. For programs that only need the rules to hold a position
// (the fuzzers, the writer that is killed while it writes). The blink timer
// keeps its switch so a check can read it.

#include <string>

#include "board/game.h"

namespace krb::test {

class QuietSeams : public BoardObserver, public Pauser, public SoundCues, public BlinkTimer,
                   public RandomSource, public Clock, public GameOverHandler {
public:
    void cellChanged(int, int) override {}
    void scoreChanged(const std::string&) override {}
    void pause(int) override {}
    void cue(Cue) override {}
    void setEnabled(bool on) override { on_ = on; }
    bool isEnabled() const override { return on_; }
    void reseed(double) override {}
    double next() override { return 0.5; }
    double secondsSinceMidnight() override { return 0; }
    void gameOverStart(const std::string&) override {}

private:
    bool on_ = false;
};

struct QuietGame {
    QuietSeams seams;
    Game game{GameSeams{&seams, &seams, &seams, &seams, &seams, &seams, &seams}};
};

}  // namespace krb::test
