#include "board_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "cell_widget.h"
#include "pictures.h"

namespace krb::ui {

BoardKeys::BoardKeys(const std::array<CellWidget*, 101>& cells, CommandButtons commands, QObject* parent)
    : QObject(parent), cells_(cells), commands_(commands) {
    for (int k = 1; k <= 100; ++k) {
        CellWidget* cell = cells_[k];
        if (cell == nullptr) continue;
        connect(cell, &CellWidget::stepped, this, &BoardKeys::step);
        connect(cell, &CellWidget::focused, this, &BoardKeys::moveCursor);
    }
    moveCursor(cursor_);
}

void BoardKeys::moveCursor(int cell) {
    if (cell < 1 || cell > 100 || cells_[cell] == nullptr) return;
    // Only the cursor's cell is on the Tab chain: Tab reaches the board once.
    if (cells_[cursor_] != nullptr) cells_[cursor_]->setFocusPolicy(Qt::ClickFocus);
    cursor_ = cell;
    cells_[cursor_]->setFocusPolicy(Qt::StrongFocus);
}

void BoardKeys::step(int from, int columns, int rows) {
    const int column = std::clamp((from - 1) / 10 + 1 + columns, 1, 10);
    const int row = std::clamp((from - 1) % 10 + 1 + rows, 1, 10);
    const int to = (column - 1) * 10 + row;
    if (cells_[to] == nullptr) return;
    moveCursor(to);
    cells_[to]->setFocus(Qt::OtherFocusReason);
}

void BoardKeys::showSelection(int cell, int code) {
    const int now = code != 0 && cell >= 1 && cell <= 100 ? cell : 0;
    if (selected_ != 0 && selected_ != now && cells_[selected_] != nullptr) cells_[selected_]->setSelectedBall(0);
    selected_ = now;
    if (selected_ != 0 && cells_[selected_] != nullptr) cells_[selected_]->setSelectedBall(code);
}

bool BoardKeys::keyPressed(QKeyEvent& event, QWidget& window) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    QAbstractButton* command = nullptr;
    if (mods == Qt::ControlModifier) {
        switch (event.key()) {
            case Qt::Key_N: command = commands_.newGame; break;
            case Qt::Key_S: command = commands_.saving; break;
            case Qt::Key_O: command = commands_.loading; break;
            case Qt::Key_Q: command = commands_.exitPr; break;
            default: break;
        }
    } else if (mods == Qt::NoModifier) {
        if (event.key() == Qt::Key_F1) {
            command = commands_.about;
        } else if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && !event.isAutoRepeat()) {
            // Enter presses the button with the keyboard, as Space does.
            command = qobject_cast<QAbstractButton*>(window.focusWidget());
        }
    }
    if (command == nullptr || !command->isEnabled() || !command->isVisible()) return false;
    event.accept();
    command->click();
    return true;
}

void NameTheSilentControls(QWidget& window) {
    struct Silent {
        const char* control;
        QString name;
    };
    const Silent silent[] = {
        {"Frame1", QStringLiteral("Панель")},
        {"Frame2", QStringLiteral("Счёт")},
        {"Picture1", QStringLiteral("Кромбики")},
        {"ColorOfShar", QStringLiteral("Выбранный шар")},
        {"Red", QStringLiteral("Образец: ") + BallName(1) + QStringLiteral(" шар")},
        {"Green", QStringLiteral("Образец: ") + BallName(2) + QStringLiteral(" шар")},
        {"Blue", QStringLiteral("Образец: ") + BallName(3) + QStringLiteral(" шар")},
        {"Brown", QStringLiteral("Образец: ") + BallName(4) + QStringLiteral(" шар")},
        {"Ser", QStringLiteral("Образец: ") + BallName(5) + QStringLiteral(" шар")},
        {"Pole0", QStringLiteral("Образец клетки")},
    };
    for (const Silent& s : silent) {
        if (auto* w = window.findChild<QWidget*>(QLatin1String(s.control))) w->setAccessibleName(s.name);
    }
}

}  // namespace krb::ui
