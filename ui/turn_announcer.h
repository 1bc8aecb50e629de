#pragma once
// `TurnAnnouncer`: what a player who cannot see the board hears of what
// happens on it, one short Russian message for each thing, said with the
// frame that shows it: a ball selected or let go, where the travelling ball
// arrived, a run that vanished with its points and the new score, where the
// new balls came, a move with no free path, a new game, a loaded game and
// the game over. It reads the frames as the main window shows them, so a
// message is never ahead of the screen or behind it, and it is told what
// the player asked for, which the frames alone do not tell (a click on a
// free cell with no path changes nothing on the board).

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "board/cells.h"

namespace krb::ui {

class TurnAnnouncer {
public:
    // `say` takes each message; `cursorName`, when given, names the board's
    // cursor cell while the board has the keyboard (empty otherwise), which
    // a new game tells after its balls.
    explicit TurnAnnouncer(std::function<void(const QString&)> say,
                           std::function<QString()> cursorName = {});

    // The board as it is shown when the announcer starts: the codes of
    // cells 1..100 and the selected ball's cell and colour (0, 0 for none).
    void lay(const std::array<int, kCells + 1>& codes, int selectedCell, int selectedCode);

    // What the player asked for, before it runs in the rules.
    void clicked(int cell);
    void newGameAsked();
    void positionLoaded();
    // The frames of it are over: what comes next is asked afresh.
    void finished();

    // A frame, change by change, as it reaches the screen (`blink` for the
    // blink's frames), then its end, when its messages are said.
    void cellShown(int cell, int code, bool blink);
    void scoreShown(const QString& score);
    void selectionShown(int cell, int code);
    void frameShown();

    // The board was found full.
    void gameOver(const QString& score);

private:
    enum class Cause { None, Click, NewGame, Load };
    struct Ball {
        int cell;
        int code;
    };
    void said(const QString& text);
    void sayRemoved(const QString& score);

    std::function<void(const QString&)> say_;
    std::function<QString()> cursorName_;
    std::array<int, kCells + 1> codes_{};  // what each cell shows

    Cause cause_ = Cause::None;
    int target_ = 0;          // the clicked cell
    bool targetFree_ = false;  // it showed no ball when it was clicked
    int selected_ = 0, selectedCode_ = 0;  // the selection as shown
    int startCell_ = 0;       // the selected ball's cell when the click came
    int ballAt_ = 0;          // where the selected ball is while it travels
    bool walked_ = false;     // the ball of this click travelled
    bool gameOverSaid_ = false;  // since the player last acted

    // What the frame now being shown did.
    bool arrived_ = false;
    bool selectionSet_ = false, selectionCleared_ = false;
    int clearedCode_ = 0;
    bool scoreShown_ = false;
    QString score_;
    std::vector<Ball> given_;     // balls that came onto free cells
    int removedCount_ = 0, removedCode_ = 0;  // balls gone since the last points
};

// "синий шар", "5 синих шаров": `count` balls of colour `code`.
QString BallsSpoken(int count, int code);

}  // namespace krb::ui
