#include "ui/board_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "ui/board_view.h"
#include "ui/pictures.h"

namespace krb::ui {

BoardKeys::BoardKeys(BoardView& board, CommandButtons commands, QObject* parent)
    : QObject(parent), board_(board), commands_(commands) {
    connect(&board_, &BoardView::stepped, this, &BoardKeys::step);
}

int BoardKeys::cursor() const { return board_.cursor(); }

void BoardKeys::step(int from, int columns, int rows) {
    const int column = std::clamp(krb::ColumnOf(from) + columns, 1, krb::kColumns);
    const int row = std::clamp(krb::RowOf(from) + rows, 1, krb::kRows);
    board_.setCursor(krb::PoleOf(column, row));
}

void BoardKeys::showSelection(int cell, int code) {
    const int now = code != 0 && cell >= 1 && cell <= krb::kCells ? cell : 0;
    if (selected_ != 0 && selected_ != now) board_.setSelectedBall(selected_, 0);
    selected_ = now;
    selectedCode_ = now != 0 ? code : 0;
    carried_ = false;
    if (selected_ != 0) board_.setSelectedBall(selected_, code);
}

void BoardKeys::cellShown(int cell, int code, bool blink) {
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
        } else if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
            // Enter presses the button with the keyboard, as Space does.
            command = qobject_cast<QAbstractButton*>(window.focusWidget());
        }
    }
    if (command == nullptr || !command->isEnabled() || !command->isVisible()) return false;
    event.accept();
    // A command's key held down presses it once.
    if (!event.isAutoRepeat()) command->click();
    return true;
}

HeldKeysActOnce::HeldKeysActOnce(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeysActOnce::~HeldKeysActOnce() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldKeysActOnce::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !receiver->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keyboard repeats a held key as a release and a press at one and
    // the same moment. Such a pair is marked as a repeat, but not always: a
    // release read before its press has come looks like the key let go. A
    // press at the very moment the key was let go is a repeat all the same.
    bool repeat = key->isAutoRepeat();
    if (!repeat && key->timestamp() != 0) {
        if (type == QEvent::KeyRelease)
            releasedAt_[key->key()] = key->timestamp();
        else if (const auto it = releasedAt_.find(key->key()); it != releasedAt_.end())
            repeat = it->second == key->timestamp();
    }
    if (!repeat) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Space presses a button and acts on a cell; in a text box it is typed.
    const bool space = key->key() == Qt::Key_Space && qobject_cast<QLineEdit*>(receiver) == nullptr;
    const bool command = key->key() == Qt::Key_F1 || mods == Qt::ControlModifier;
    if (!enter && !space && !command) return false;
    event->accept();  // taken, so that no window under it has it either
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
