#pragma once
// The main window's "Сохранить игру" and "Загрузить игру": both pause the
// blink and show a selected ball in its cell, disable the main window and
// open the files dialog; saving runs entirely inside the dialog's load step,
// loading shows the dialog until OK or Cancel.

#include <QPointer>
#include <QString>

#include "saves/files.h"
#include "board/game.h"
#include "widgets/prompts.h"

class QWidget;

namespace krb {

class SaveLoadCommands {
public:
    SaveLoadCommands(Game& game, Prompts& prompts, QWidget* gameWindow, QString programDir);
    ~SaveLoadCommands();
    SaveLoadCommands(const SaveLoadCommands&) = delete;
    SaveLoadCommands& operator=(const SaveLoadCommands&) = delete;

    void savingClicked();
    void loadingClicked();

    // `LoadRequest`: set by the dialog's OK before it loads, cleared by its
    // Cancel and by a load that gives up.
    bool loadRequest() const { return loadRequest_; }

private:
    void pauseSelection();
    Files* openDialog(FilesMode mode);

    Game& game_;
    bool loadRequest_ = false;
    Prompts& prompts_;
    QPointer<QWidget> gameWindow_;
    QString programDir_;
    QPointer<Files> dialog_;
};

}  // namespace krb
