#pragma once
// The board `Pole` on the screen: one widget that paints the 100 cells, each
// the picture of its colour code at its top left corner, clipped to the cell
// (drawn smaller only in a cell smaller than the design's), and reports a click with the cell's number. It takes the
// keyboard as one control: the cell of the board's cursor shows a frame in
// its corners that never covers the ball, the arrows ask to move the cursor,
// and Space and Enter act on its cell as a click does. A screen reader still
// meets 100 cells, each with its name, its state and a press action.

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "board/cells.h"

namespace krb::ui {

class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    // The cells' places in the parent's pixels, 1..100 (0 is not used); the
    // board then covers them all.
    void setCellPlaces(const std::array<QRect, kCells + 1>& places);
    // Cell 1..100 in the board's own pixels; an empty rectangle for any other
    // number.
    QRect cellRect(int cell) const;
    // The cell under a point of the board, 0 for none.
    int cellAt(QPoint at) const;

    // The colour code the cell shows (0 empty, 1..5 a ball). A new code
    // marks the cell for painting, or, when the board's owner puts the
    // changes on the screen itself, notes it for takeUnpainted().
    int code(int cell) const;
    void setCode(int cell, int code);
    // The cell holds the selected ball (code 1..5), or not (0). While the
    // blink hides the ball the cell still holds it for a screen reader,
    // which hears the cell's ball and that it is selected.
    void setSelectedBall(int cell, int code);
    int selectedBall(int cell) const;
    bool isSelected(int cell) const { return selectedBall(cell) != 0; }
    // Both at once, so that a screen reader is told only of the outcome.
    void setCodeAndSelection(int cell, int code, int selectedBall);

    // Whether the board's owner puts the board's changes on the screen
    // itself (the main window does, once a frame). Qt's own marking for a
    // later paint would then wake the event loop once more, to find nothing
    // left to paint.
    void setPaintedByOwner(bool byOwner) { paintedByOwner_ = byOwner; }
    // The cells whose picture changed since the last call, in the board's
    // pixels, when the owner paints them.
    QRegion takeUnpainted() { return std::exchange(unpainted_, QRegion()); }

    // The cell of the keyboard's cursor, 1..100.
    int cursor() const { return cursor_; }
    void setCursor(int cell);

    // What a screen reader says for a cell: "Клетка 3, 5: синий шар",
    // column, then row; ", выбран" when its ball is selected.
    QString spokenName(int cell) const;

    // A click on the cell, as the mouse or the press action gives it.
    void clickCell(int cell);

    // Paints the cells in `region` (the board's pixels) with `painter`, whose
    // device has the pixel ratio `dpr`: each cell on whole device pixels.
    void paintCells(QPainter& painter, const QRegion& region, qreal dpr);

signals:
    void clicked(int cell);
    // An arrow key: the cursor is to go `columns` and `rows` from `cell`.
    void stepped(int cell, int columns, int rows);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static bool IsCell(int cell) { return cell >= 1 && cell <= kCells; }
    void announceName(int cell, const QString& before);
    void announceFocus();

    // The pictures of the cells as last painted: few (six codes, a size or
    // two), looked up in the picture cache only when a code, a size or the
    // pixel ratio is new, so a blink's paint makes no key.
    struct Picture {
        int code;
        QSize size;    // logical pixels
        QSize pixels;  // device pixels
        QPixmap pixmap;
    };
    const QPixmap& pictureOf(int code, QSize size, QSize pixels, qreal dpr);
    std::vector<Picture> pictures_;
    qreal picturesDpr_ = 0;

    std::array<QRect, kCells + 1> cells_{};
    std::array<int, kCells + 1> codes_{};
    std::array<int, kCells + 1> selected_{};
    int cursor_ = 1;
    int pressedCell_ = 0;
    bool paintedByOwner_ = false;
    QRegion unpainted_;
};

}  // namespace krb::ui
