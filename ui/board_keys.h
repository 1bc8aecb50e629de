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

#include <QObject>
#include <map>

class QAbstractButton;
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
    // button (Enter on the button with the keyboard).
    bool keyPressed(QKeyEvent& event, QWidget& window);

private:
    void step(int from, int columns, int rows);

    BoardView& board_;
};

// A key held down acts once, in every window of the program: the repeats
// of a held Enter (which presses a button or a dialog's default button,
// acts on a cell or opens a list's entry), of a held Space (but in a text
// box) and of the commands' keys are dropped, so that a held key does not
// deal again and again, nor close a window and press the next one's button
// as well. The arrows and the letters repeat.
class HeldKeysActOnce : public QObject {
public:
    // Watches every key of the program.
    explicit HeldKeysActOnce(QObject* parent = nullptr);
    ~HeldKeysActOnce() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::map<int, quint64> releasedAt_;  // key, the time it was last let go
};

}  // namespace krb::ui
