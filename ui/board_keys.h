#pragma once
// The main window at the keyboard. The board takes the keyboard as one
// control: Tab reaches the cell under the cursor, a click puts the cursor on
// the clicked cell, the arrows move it from cell to cell (Right the next
// column, Down the next row, stopping at the edges), and Space or Enter act
// on its cell as a click does. The commands' keys are their actions'
// (ui/commands.h); Enter presses the button with the keyboard, as Space
// does. A key held down acts once: its repeats never get here
// (ui/held_keys_act_once.h).
//
// Keys are handled where Qt delivers them (the shortcuts, the board's and
// the main window's key events), so keys that wait while a ball walks act
// when they come.

#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

namespace krb::ui {

class BoardView;

class BoardKeys : public QObject {
    Q_OBJECT
public:
    // `commands` are the main window's actions, whose keys act through them.
    BoardKeys(BoardView& board, QList<QAction*> commands, QObject* parent = nullptr);

    // A key the main window's controls left unused. True when it pressed a
    // button (Enter on the button with the keyboard) or triggered a command
    // (its key come before the window was made active).
    bool keyPressed(QKeyEvent& event, QWidget& window);

private:
    void step(int from, int columns, int rows);

    BoardView& board_;
    QList<QAction*> commands_;
};

}  // namespace krb::ui
