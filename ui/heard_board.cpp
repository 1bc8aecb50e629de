#include "ui/heard_board.h"

#include <QString>
#include <QWidget>
#include <utility>

#include "board/cells.h"
#include "ui/board_view.h"
#include "pictures/pictures.h"

namespace krb::ui {

HeardBoard::HeardBoard(BoardView& board) : board_(board) {}

void HeardBoard::showSelection(int cell, int code) {
    const int now = code != 0 && cell >= 1 && cell <= krb::kCells ? cell : 0;
    if (selected_ != 0 && selected_ != now) board_.setSelectedBall(selected_, 0);
    selected_ = now;
    selectedCode_ = now != 0 ? code : 0;
    carried_ = false;
    if (selected_ != 0) board_.setSelectedBall(selected_, code);
}

void HeardBoard::cellShown(int cell, int code, bool blink) {
    if (cell < 1 || cell > krb::kCells) return;
    // A step of the walk empties the ball's cell and puts the ball into the
    // next one, one change after the other.
    const bool carried = std::exchange(carried_, false);
    if (selectedCode_ != 0 && cell == selected_ && code == 0 && !blink) {
        // Only the blink hides the ball in its cell; anything else that
        // empties the cell takes the ball away from it.
        selected_ = 0;
        carried_ = true;
        board_.setCodeAndSelection(cell, code, 0);
    } else if (selectedCode_ != 0 && carried && code == selectedCode_) {
        selected_ = cell;
        board_.setCodeAndSelection(cell, code, selectedCode_);
    } else {
        board_.setCodeAndSelection(cell, code, board_.selectedBall(cell));
    }
}

void NameTheSilentControls(QWidget& window) {
    struct Silent {
        const char* control;
        QString name;
    };
    const Silent silent[] = {
        {"Picture1", QStringLiteral("Кромбики")},
        {"ColorOfShar", QStringLiteral("Выбранный шар")},
        {"Red", QStringLiteral("Образец: ") + pictures::BallName(1) + QStringLiteral(" шар")},
        {"Green", QStringLiteral("Образец: ") + pictures::BallName(2) + QStringLiteral(" шар")},
        {"Blue", QStringLiteral("Образец: ") + pictures::BallName(3) + QStringLiteral(" шар")},
        {"Brown", QStringLiteral("Образец: ") + pictures::BallName(4) + QStringLiteral(" шар")},
        {"Ser", QStringLiteral("Образец: ") + pictures::BallName(5) + QStringLiteral(" шар")},
        {"Pole0", QStringLiteral("Образец клетки")},
    };
    for (const Silent& s : silent) {
        if (auto* w = window.findChild<QWidget*>(QLatin1String(s.control))) w->setAccessibleName(s.name);
    }
}

}  // namespace krb::ui
