/*
 * Makes the window's actions and ties buttons to them. State flows from action to button through
 * changed and toggled, and a click flows back through trigger(), so key and button end in the same
 * triggered signal.
 */
#include "ui/commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace krb::ui {

Commands MakeCommands(QWidget& window, QAction& sound) {
    auto command = [&window](const QString& text, const QKeySequence& key = {}) {
        auto* action = new QAction(text, &window);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        // Without this the shortcut would not fire, as being the action's parent is not enough; an
        // empty key gives no shortcut.
        window.addAction(action);
        return action;
    };
    Commands commands;
    commands.newGame = command(QStringLiteral("Новая игра"), QKeySequence(Qt::CTRL | Qt::Key_N));
    commands.records = command(QStringLiteral("Таблица рекордов"));
    commands.saving = command(QStringLiteral("Сохранить игру"), QKeySequence(Qt::CTRL | Qt::Key_S));
    commands.loading = command(QStringLiteral("Загрузить игру"), QKeySequence(Qt::CTRL | Qt::Key_O));
    commands.sound = &sound;
    commands.about = command(QStringLiteral("О программе"), QKeySequence(Qt::Key_F1));
    commands.exitPr = command(QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    return commands;
}

void ShowAction(QAbstractButton& button, QAction& action) {
    auto show = [b = &button, a = &action] {
        b->setText(a->text());
        b->setEnabled(a->isEnabled());
        // Must precede setChecked(), which a button that is not checkable ignores. Neither emits
        // clicked, so copying the state never triggers the action again.
        b->setCheckable(a->isCheckable());
        b->setChecked(a->isChecked());
    };
    show();
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(&action, &QAction::changed, &button, show);
    QObject::connect(&action, &QAction::toggled, &button, show);
    // A checkable button has turned itself over by the time it tells of the
    // click; it shows the action's own state once the action has run.
    QObject::connect(&button, &QAbstractButton::clicked, &action, [b = &button, a = &action] {
        a->trigger();
        b->setChecked(a->isChecked());
    });
}

}  // namespace krb::ui
