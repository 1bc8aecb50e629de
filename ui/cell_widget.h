#pragma once
// One cell of the board `Pole`: shows the picture of its colour code at its
// top left corner, unscaled and clipped to the cell, and reports a click with
// its cell number. It takes the keyboard too: the arrows move the board's
// cursor, Space and Enter act as a click; the cell with the keyboard shows
// the cursor, a frame in its corners that never covers the ball.

#include <QWidget>

namespace krb::ui {

class CellWidget : public QWidget {
    Q_OBJECT
public:
    CellWidget(int index, QWidget* parent = nullptr);

    int index() const { return index_; }
    int column() const { return (index_ - 1) / 10 + 1; }
    int row() const { return (index_ - 1) % 10 + 1; }
    int code() const { return code_; }
    // The code the cell showed the last time it was painted; -1 before the
    // first paint. Lets a test see that a change reached the screen.
    int paintedCode() const { return paintedCode_; }

    void setCode(int code);
    // The ball of this cell is the selected one (code 1..5), or none is (0).
    // While the blink hides the ball the cell still holds it for a screen
    // reader, which hears the cell's ball and that it is selected.
    void setSelectedBall(int code);
    int selectedBall() const { return selected_; }
    bool isSelected() const { return selected_ != 0; }
    // Both at once, so that a screen reader is told only of the outcome.
    void setCodeAndSelection(int code, int selectedBall);

    // What a screen reader says for the cell: "Клетка 3, 5: синий шар",
    // column, then row; ", выбран" when its ball is selected.
    QString spokenName() const;

signals:
    void clicked(int index);
    // An arrow key: the cursor is to go `columns` and `rows` from here.
    void stepped(int index, int columns, int rows);
    // The cell has the keyboard: it holds the board's cursor.
    void focused(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void announce();

    int index_;
    int code_ = 0;
    int selected_ = 0;
    int paintedCode_ = -1;
    bool pressed_ = false;
};

}  // namespace krb::ui
