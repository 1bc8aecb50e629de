#pragma once
// The main window at the keyboard. The board takes the keyboard as one
// control: Tab reaches the cell under the cursor, a click puts the cursor on
// the clicked cell, the arrows move it from cell to cell (Right the next
// column, Down the next row, stopping at the edges), and Space or Enter act
// on its cell as a click does. The commands have their usual keys: Ctrl+N
// "Новая игра", Ctrl+S "Сохранить игру", Ctrl+O "Загрузить игру", F1
// "О программе", Ctrl+Q "Выход"; Enter presses the button with the keyboard,
// as Space does.
//
// Keys are handled where Qt delivers them (the board's and the main window's
// key events), so keys that wait while a ball walks act when they come.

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

    // The cell of the cursor, 1..100.
    int cursor() const;

    // The selected ball's cell and code (0, 0 for none): a screen reader
    // hears that cell as selected.
    void showSelection(int cell, int code);

    // A cell as a frame of the screen shows it, in the order of the frame's
    // changes; `blink` when the frame is the blink's. The selected ball is
    // heard where it is seen: in its cell, also while the blink hides it
    // there; once the walk carries it off, in each cell it steps into; once
    // it vanishes in a run, nowhere.
    void cellShown(int cell, int code, bool blink);

    // A key the main window's controls left unused. True when it pressed a
    // command.
    bool keyPressed(QKeyEvent& event, QWidget& window);

private:
    void step(int from, int columns, int rows);

    BoardView& board_;
    CommandButtons commands_;
    int selected_ = 0;      // the cell heard holding the selected ball, 0 for none
    int selectedCode_ = 0;  // the selected ball's colour
    bool carried_ = false;  // the last change took the selected ball off its cell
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

// Gives a screen reader's name to every control of the main window that has
// no text of its own: the panel, the score box, the title picture and the
// hidden picture holders.
void NameTheSilentControls(QWidget& window);

}  // namespace krb::ui
