#include "ui/held_keys_act_once.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace krb::ui {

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
