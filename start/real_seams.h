#pragma once
// What the program gives the game in progress from outside: the sound output, the
// random numbers and the time of day, the message boxes, the clock of the
// frames and the screen. The program builds them here, and so do the
// benchmarks that measure the game as the player gets it.

#include "session/frame_player.h"
#include "session/frame_clock.h"
#include "session/game_session.h"
#include "widgets/qt_prompts.h"
#include "board/random.h"
#include "sound/pulse_player.h"

namespace krb::ui {

struct RealSeams {
    PulsePlayer player;
    krb::StdRandom random;
    krb::SystemClock clock;
    QtPrompts prompts;
    QtFrameClock frameClock;

    // The game in progress with its sounds in `soundDir`.
    SessionSeams session(const QString& soundDir) { return {&player, soundDir, &random, &clock, &frameClock}; }
};

}  // namespace krb::ui
