#pragma once
// `GameSession`: the game in progress. It owns the rules (krb::Game), the
// frame player that puts what they do on the screen in time, the blink timer
// `Timer1`, the input held while a ball travels and the cues; the main
// window is its view and the commands and dialogs talk to it
// (session/mid_end.h). It knows no widget: the windows answer its signals.
// A click, a tick or a new game runs in the rules at once; the frames then
// play, and the game is busy until the last one is on the screen.

#include <QString>
#include <memory>

#include "session/frame_clock.h"
#include "session/frame_player.h"
#include "session/frame_screen.h"
#include "session/cue_sounds.h"
#include "session/mid_end.h"
#include "sound/sound_player.h"

class QAction;

namespace krb::session {

class InputHold;
class QtBlinkTimer;

// What the game in progress works with from outside. Each one left out is
// a quiet default: no sound, the game's own random numbers and time of day,
// the steady clock and a timer for the frames.
struct SessionSeams {
    sound::SoundPlayer* player = nullptr;  // plays the cue files
    QString soundDir;                      // where the cue files lie
    krb::RandomSource* random = nullptr;   // the draws of the giving
    krb::Clock* clock = nullptr;           // the time of day, their seed
    FrameClock* frameClock = nullptr;      // the time and the timer of the frames
};

class GameSession : public MidEnd, private FrameScreen, private krb::GameOverHandler {
    Q_OBJECT
public:
    // The start of a game: the offsets of the giving filled, a new game
    // dealt, no selection. Its frames reach the view once one is attached.
    explicit GameSession(SessionSeams seams = {}, QObject* parent = nullptr);
    ~GameSession() override;

    const krb::Game& game() const override { return *game_; }

    // The main window, which shows the frames. It first takes the board as
    // it stands from `game()`; until a view is attached the frames go
    // nowhere.
    void attach(FrameScreen& view);
    // The main window is going: nothing more reaches it.
    void detach();

    // "Звуки": the one checkable action that says whether the sound is on.
    // The cues play only while it is checked and uncheck it when a play
    // fails; the window's button shows it. On at the start.
    QAction& soundSwitch() const { return *soundSwitch_; }

    // The player's input.
    void click(int cell);
    void newGame();
    // From the first frame of a handler until the last one is on the screen.
    bool busy() const;
    // Whether the frame now being shown is the blink's.
    bool showingBlink() const { return blinkFrame_; }
    // "Выход" and the close box, which the player's input reaches only once
    // the frames under way are on the screen: the game ends at once, with no
    // question and nothing saved, and nothing the player did after it runs;
    // `ended` tells the program to close its windows and stop.
    void end();

signals:
    // The frames are over: what the player did meanwhile is handled now.
    void finished();
    // The game has ended; once, and nothing of it runs any more.
    void ended();

protected:
    krb::Game& state() override { return *game_; }
    void stateChanged() override;

private:
    void tick();
    // FrameScreen: on to the view, if there is one.
    void cellChanged(int cell, int code) override;
    void scoreChanged(const std::string& score) override;
    void selectionChanged(int cell, int code) override;
    void paintChanges() override;
    // krb::GameOverHandler: after the last frame of the turn.
    void gameOverStart(const std::string& score) override;

    // The defaults of the seams left out.
    struct Quiet;
    std::unique_ptr<Quiet> quiet_;

    FrameScreen* view_ = nullptr;
    QAction* soundSwitch_ = nullptr;
    bool blinkFrame_ = false;  // the frame on its way is the blink's
    bool ending_ = false;
    std::unique_ptr<CueSounds> sound_;
    std::unique_ptr<QtBlinkTimer> blinkTimer_;
    std::unique_ptr<FramePlayer> player_;
    std::unique_ptr<InputHold> inputHold_;
    std::unique_ptr<krb::Game> game_;
};

}  // namespace krb::session
