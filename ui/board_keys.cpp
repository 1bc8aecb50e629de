#include "ui/board_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "board/cells.h"
#include "ui/board_view.h"

namespace krb::ui {

namespace {

// The commands as actions of the main window, each with its usual key: the
// key presses the command's button, as a click does, while the button takes
// clicks (the main window shown and enabled). A key held down presses it
// once.
void AddCommandKeys(const CommandButtons& commands) {
    const struct {
        QAbstractButton* button;
        QKeySequence key;
    } list[] = {
        {commands.newGame, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {commands.saving, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {commands.loading, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {commands.about, QKeySequence(Qt::Key_F1)},
        {commands.exitPr, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& command : list) {
        QAbstractButton* button = command.button;
        if (button == nullptr) continue;
        auto* action = new QAction(button->text(), button);
        action->setShortcut(command.key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setAutoRepeat(false);
        button->window()->addAction(action);
        QObject::connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled() && button->isVisible()) button->click();
        });
    }
}

}  // namespace

BoardKeys::BoardKeys(BoardView& board, CommandButtons commands, QObject* parent)
    : QObject(parent), board_(board) {
    AddCommandKeys(commands);
    connect(&board_, &BoardView::stepped, this, &BoardKeys::step);
}

void BoardKeys::step(int from, int columns, int rows) {
    const int column = std::clamp(krb::ColumnOf(from) + columns, 1, krb::kColumns);
    const int row = std::clamp(krb::RowOf(from) + rows, 1, krb::kRows);
    board_.setCursor(krb::PoleOf(column, row));
}

bool BoardKeys::keyPressed(QKeyEvent& event, QWidget& window) {
    // Enter presses the button with the keyboard, as Space does.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)) return false;
    auto* button = qobject_cast<QAbstractButton*>(window.focusWidget());
    if (button == nullptr || !button->isEnabled() || !button->isVisible()) return false;
    event.accept();
    // Held down, it presses the button once.
    if (!event.isAutoRepeat()) button->click();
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
    // A command's key is looked up as a shortcut before it is pressed: a
    // repeat is claimed there, so that it comes as a key press, and dropped.
    const bool lookup = type == QEvent::ShortcutOverride;
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && !lookup) || !receiver->isWidgetType())
        return false;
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

}  // namespace krb::ui
