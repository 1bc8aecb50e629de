#pragma once
// The animations of the board, played by the event loop. The rules run a
// click or a tick to its end at once; every change they make (a cell, the
// score, the selection) and every cue is taken down here, cut into frames at
// their pauses: the changes up to the first pause are frame 0, up to the next
// pause frame 1, and so on. The frames then go to the screen from one timer,
// frame k at k x 50 ms after the first (counted from the first, so a walk of
// n steps takes n x 50 ms however long each paint takes), each frame painted
// whole with its cues starting as it appears. The thread never sleeps: the
// window repaints, moves and answers the desktop while a ball travels.
//
// A full board's game-over start waits for the last frame, with the score of
// the moment the board was found full.

#include <QObject>
#include <deque>
#include <string>
#include <vector>

#include "session/frame_clock.h"
#include "session/frame_screen.h"
#include "board/seams.h"

namespace krb::session {

class FramePlayer : public QObject,
                    public krb::BoardObserver,
                    public krb::Pauser,
                    public krb::SoundCues,
                    public krb::GameOverHandler {
    Q_OBJECT
public:
    // `sound` plays the cues, `gameOver` takes the deferred game-over start.
    FramePlayer(FrameScreen& screen, krb::SoundCues& sound, krb::GameOverHandler& gameOver, FrameClock& clock,
                QObject* parent = nullptr);
    ~FramePlayer() override;

    // Plays what the rules did since the last call: its first frame at once,
    // and the others on the timer. The game in progress calls it when the
    // player's click, a tick or a command has run in the rules; changes made
    // from elsewhere are played once control is back in the event loop.
    void play();

    // Runs `rules` (the player's click, a tick or a command in the rules) and
    // plays what it did, as play() does. What the rules do meanwhile is not
    // also put off to the event loop.
    template <typename Rules>
    void playAfter(Rules&& rules) {
        const bool outer = !running_;
        running_ = true;
        rules();
        if (outer) running_ = false;
        play();
    }

    // True from the first frame until the last one is on the screen and the
    // game-over start, if any, has run.
    bool playing() const { return playing_; }

    // krb::BoardObserver, krb::Pauser, krb::SoundCues, krb::GameOverHandler:
    // what the rules do, taken down for the frames.
    void cellChanged(int cell, int code) override;
    void scoreChanged(const std::string& score) override;
    void selectionChanged(int cell, int code) override;
    void pause(int milliseconds) override;
    void cue(krb::Cue cue) override;
    void gameOverStart(const std::string& score) override;

signals:
    // The frames are over: what the player did meanwhile may be handled now.
    void finished();

private:
    struct Change {
        enum Kind { Cell, Score, Selection, Cue } kind;
        int a = 0, b = 0;  // cell and code; the cue
        std::string text;  // the score
    };
    struct Frame {
        std::vector<Change> changes;
        int pauseAfter = 0;  // ms the frame stays before the next one
    };

    void take(Change change);
    void playSoon();
    void showNext();
    void finish();

    FrameScreen& screen_;
    krb::SoundCues& sound_;
    krb::GameOverHandler& gameOver_;
    FrameClock& clock_;

    Frame open_;                 // still being taken down
    std::deque<Frame> frames_;   // taken down, waiting for their turn
    std::vector<std::string> gameOvers_;  // the score of each game-over start
    bool playing_ = false;
    bool playPosted_ = false;
    bool running_ = false;  // the rules run inside playAfter()
    FrameClock::TimePoint start_{};
    int elapsedMs_ = 0;  // from the start to the frame now due
};

}  // namespace krb::session
