#pragma once
// The main window at the keyboard. The board takes the keyboard as one
// control: Tab reaches the cell under the cursor, a click puts the cursor on
// the clicked cell, the arrows move it from cell to cell (Right the next
// column, Down the next row, stopping at the edges), and Space or Enter act
// on its cell as a click does. The commands are actions of the main window
// with their usual keys: Ctrl+N "Новая игра", Ctrl+S "Сохранить игру",
// Ctrl+O "Загрузить игру", F1 "О программе", Ctrl+Q "Выход"; Enter presses
// the button with the keyboard, as Space does.
//
// Keys are handled where Qt delivers them (the shortcuts, the board's and
// the main window's key events), so keys that wait while a ball walks act
// when they come.

#include <QList>
#include <QObject>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QWidget;

namespace krb::ui {

class BoardView;

// The command buttons the keys press.
struct CommandButtons {
    QAbstractButton* newGame = nullptr;
    QAbstractButton* saving = nullptr;
    QAbstractButton* loading = nullptr;
    QAbstractButton* about = nullptr;
    QAbstractButton* exitPr = nullptr;
};

class BoardKeys : public QObject {
    Q_OBJECT
public:
    BoardKeys(BoardView& board, CommandButtons commands, QObject* parent = nullptr);

    // A key the main window's controls left unused. True when it pressed a
    // button (Enter on the button with the keyboard, or a command's key that
    // came before the window was made active).
    bool keyPressed(QKeyEvent& event, QWidget& window);

private:
    void step(int from, int columns, int rows);

    BoardView& board_;
    QList<QAction*> commands_;
};

}  // namespace krb::ui
