#pragma once
// What a screen reader hears of the main window beyond the controls' own
// texts: which cell holds the selected ball, as the frames show it, and the
// names of the controls that have no text of their own.

class QWidget;

namespace krb::ui {

class BoardView;

class HeardBoard {
public:
    explicit HeardBoard(BoardView& board);

    // The selected ball's cell and code (0, 0 for none): a screen reader
    // hears that cell as selected.
    void showSelection(int cell, int code);

    // A cell as a frame of the screen shows it, in the order of the frame's
    // changes; `blink` when the frame is the blink's. The selected ball is
    // heard where it is seen: in its cell, also while the blink hides it
    // there; once the walk carries it off, in each cell it steps into; once
    // it vanishes in a run, nowhere.
    void cellShown(int cell, int code, bool blink);

private:
    BoardView& board_;
    int selected_ = 0;      // the cell heard holding the selected ball, 0 for none
    int selectedCode_ = 0;  // the selected ball's colour
    bool carried_ = false;  // the last change took the selected ball off its cell
};

// Gives a screen reader's name to every control of the main window that has
// no text of its own: the title picture and the hidden picture holders. The
// panel and the score box that only group controls stay unnamed.
void NameTheSilentControls(QWidget& window);

}  // namespace krb::ui
