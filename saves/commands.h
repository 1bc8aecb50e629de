#pragma once
// The main window's "Сохранить игру" and "Загрузить игру": both pause the
// blink and show a selected ball in its cell, disable the main window and
// open the files dialog; saving runs entirely inside the dialog's load step,
// loading shows the dialog until OK or Cancel.

#include <QPointer>
#include <QString>

#include "files_dialog.h"
#include "game.h"
#include "prompts.h"
#include "shared.h"

class QWidget;

namespace krb {

class SaveLoadCommands {
public:
    SaveLoadCommands(Game& game, SharedState& shared, Prompts& prompts, QWidget* gameWindow,
                     QString programDir);
    ~SaveLoadCommands();
    SaveLoadCommands(const SaveLoadCommands&) = delete;
    SaveLoadCommands& operator=(const SaveLoadCommands&) = delete;

    void savingClicked();
    void loadingClicked();

    // The open dialog, or nullptr once OK or Cancel has closed it.
    Files* dialog() const { return dialog_; }

private:
    void pauseSelection();
    Files* openDialog();

    Game& game_;
    SharedState& shared_;
    Prompts& prompts_;
    QPointer<QWidget> gameWindow_;
    QString programDir_;
    QPointer<Files> dialog_;
};

}  // namespace krb
