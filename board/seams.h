#pragma once
// The narrow seams through which the rules reach the outside world. The
// game in progress gives them real effect (session/game_session.h): its frame
// player takes the changes, the pauses and the cues down and plays them on
// the screen in time, and a QTimer blinks; nothing ever sleeps. Tests record
// or script them; a seam left out does nothing (game.h). Nothing else
// connects the rules to Qt.

#include <string>

namespace krb {

// The two sound cues of the game.
enum class Cue {
    Removal,  // "s1.wav": a run has vanished
    Step,     // "s2.wav": a travelling ball's step, or the blinking ball reappearing
};

// File name of a cue, as it lies in the program's directory.
const char* CueFileName(Cue cue);

// Told of every change the moment it happens, so that the window can put
// the cell (or the score) on the screen before the next pause begins.
class BoardObserver {
public:
    virtual ~BoardObserver() = default;
    virtual void cellChanged(int cell, int code) = 0;
    virtual void scoreChanged(const std::string& score) = 0;
    // The selection (`StartPole` and `ColorOfShar`) became `cell` and
    // `code`; 0 and 0 when no ball is selected. Nothing of it is on the
    // board, so an observer that shows only the board may ignore it.
    virtual void selectionChanged(int cell, int code) {
        (void)cell;
        (void)code;
    }
};

// A pause of the animation: the changes before it stay on the screen for
// its length before the changes after it come.
class Pauser {
public:
    virtual ~Pauser() = default;
    virtual void pause(int milliseconds) = 0;
};

// Plays a cue without waiting for it to end.
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void cue(Cue cue) = 0;
};

// The blink timer `Timer1`: 200 ms ticks while enabled.
class BlinkTimer {
public:
    virtual ~BlinkTimer() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
};

// A generator of numbers uniform in [0, 1) that can be re-seeded.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed(double seed) = 0;
    virtual double next() = 0;
};

// The time of day, the seed of every giving of balls.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
};

// Called when the board is found full: the start of the game over. `score`
// is the score of that moment, the one the name entry shows.
class GameOverHandler {
public:
    virtual ~GameOverHandler() = default;
    virtual void gameOverStart(const std::string& score) = 0;
};

}  // namespace krb
