#pragma once
// What the program gives its main window from outside: the sound output, the
// random numbers and the time of day, the message boxes, the clock of the
// frames and the screen. The program builds them here, and so do the
// benchmarks that measure the game as the player gets it.

#include "ui/frame_player.h"
#include "ui/game_window.h"
#include "widgets/qt_prompts.h"
#include "board/random.h"
#include "ui/pulse_player.h"

namespace krb::ui {

struct RealSeams {
    PulsePlayer player;
    krb::StdRandom random;
    krb::SystemClock clock;
    QtPrompts prompts;
    QtFrameClock frameClock;

    GameWindowSeams seams() { return {player, random, clock, prompts, frameClock, PrimaryScreen()}; }
};

}  // namespace krb::ui
