#pragma once
// The main window's commands, each one QAction: its text, its key, whether
// it can be used and, for "Звуки", whether it is on all live in the action,
// and a button only shows its action and triggers it. The keys are the
// usual ones: Ctrl+N "Новая игра", Ctrl+S "Сохранить игру", Ctrl+O
// "Загрузить игру", F1 "О программе", Ctrl+Q "Выход"; "Таблица рекордов" and
// "Звуки" have none.

#include <QList>

class QAbstractButton;
class QAction;
class QWidget;

namespace krb::ui {

struct Commands {
    QAction* newGame = nullptr;
    QAction* records = nullptr;
    QAction* saving = nullptr;
    QAction* loading = nullptr;
    QAction* sound = nullptr;  // checkable: the game in progress's own
    QAction* about = nullptr;
    QAction* exitPr = nullptr;

    // In the order of the buttons.
    QList<QAction*> all() const { return {newGame, records, saving, loading, sound, about, exitPr}; }
};

// The commands of `window`, each with its text and key, added to the window
// so that their keys act while it is the active window; `sound` is the
// game's checkable "Звуки" action, which the cues follow.
Commands MakeCommands(QWidget& window, QAction& sound);

// `button` shows `action` (its text, whether it can be used, whether it is
// checked) and a click on it triggers the action.
void ShowAction(QAbstractButton& button, QAction& action);

}  // namespace krb::ui
