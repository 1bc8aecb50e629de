#include "ui/board_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "board/cells.h"
#include "ui/board_view.h"

namespace krb::ui {

BoardKeys::BoardKeys(BoardView& board, QList<QAction*> commands, QObject* parent)
    : QObject(parent), board_(board), commands_(std::move(commands)) {
    connect(&board_, &BoardView::stepped, this, &BoardKeys::step);
}

void BoardKeys::step(int from, int columns, int rows) {
    const int column = std::clamp(krb::ColumnOf(from) + columns, 1, krb::kColumns);
    const int row = std::clamp(krb::RowOf(from) + rows, 1, krb::kRows);
    board_.setCursor(krb::PoleOf(column, row));
}

bool BoardKeys::keyPressed(QKeyEvent& event, QWidget& window) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // A command's key that reached the window itself, no shortcut having
    // taken it: the window system has given the window the keyboard, but Qt
    // has not made it the active window yet, and a shortcut needs one. On
    // Wayland Qt waits a round trip to the compositor for that, so the first
    // keys after a dialog closes come this way. They are the command's all
    // the same.
    if (QApplication::activeWindow() == nullptr) {
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(event.key())));
        for (QAction* command : commands_) {
            if (!command->isEnabled() || command->shortcut() != pressed) continue;
            event.accept();
            command->trigger();
            return true;
        }
    }
    // Enter presses the button with the keyboard, as Space does.
    if (mods != Qt::NoModifier || (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)) return false;
    auto* button = qobject_cast<QAbstractButton*>(window.focusWidget());
    if (button == nullptr || !button->isEnabled() || !button->isVisible()) return false;
    event.accept();
    button->click();
    return true;
}

}  // namespace krb::ui
