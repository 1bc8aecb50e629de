#pragma once
// `MidEnd`: the game in progress as the windows see it. It owns the rules'
// state (krb::Game) and is the only way the windows change it: the commands
// and dialogs ask it to suspend the game while they are up, to resume it
// after, to put a loaded position on the board and for the position to save.
// It tells the windows what happened by signals; the main window goes away
// and comes back in answer to them (widgets/window_follows_game.h).
//
// The game's own mid-end (session/game_session.h) adds the frames of the
// animations, the blink timer and the input held while a ball travels.

#include <QObject>
#include <QString>

#include "board/game.h"

namespace krb::session {

// How the main window stands while another window of the game is up.
enum class Away {
    Hidden,    // the records table opened to look, the about dialog
    Disabled,  // the files dialog and the save, the name entry and its table
};

// What the blink does meanwhile.
enum class Blink {
    Stops,      // `Timer1` off, and the selected ball shown in its cell
    Untouched,  // left as it is: running under the about dialog, off at a game over
};

class MidEnd : public QObject {
    Q_OBJECT
public:
    explicit MidEnd(QObject* parent = nullptr) : QObject(parent) {}

    // The rules' state, to read: the score, the cells, the selection.
    virtual const Game& game() const = 0;

    // Another window comes up over the game: the main window is to go
    // `away`, and the blink stops with the ball shown unless `blink` says
    // otherwise.
    void suspend(Away away, Blink blink = Blink::Stops);
    // That window has gone: the main window is to be enabled, shown and in
    // front again, with the keyboard where it was; with `blinkAgain` the
    // selected ball, if any, blinks on from its phase.
    void resume(bool blinkAgain = false);

    // Forgets the selection with the blink stopped (`AllNull`, `Timer1`
    // off): a save over an existing game asks first.
    void forgetSelection();
    // A loaded position on the board: the blink stopped, the selection
    // forgotten, every cell and the score taken from `position` at once,
    // with no sweep.
    void loadPosition(const Position& position);
    // The score and the 100 codes as they stand, for a save.
    Position position() const { return game().position(); }

signals:
    // The main window goes `away` while another window is up...
    void suspended(Away away);
    // ...and is given back when it has gone.
    void resumed();
    // A loaded position is about to reach the board.
    void positionLoading();
    // The board was found full; `score` is the score of that moment.
    void gameOver(const QString& score);

protected:
    // The rules' state, which the mid-end owns.
    virtual Game& state() = 0;
    // Called after the state changed outside the player's own input, so
    // that it reaches the screen.
    virtual void stateChanged() {}
};

}  // namespace krb::session
