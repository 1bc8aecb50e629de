#pragma once
// The main window's "Сохранить игру" and "Загрузить игру". Both suspend the
// game (the blink stopped, a selected ball shown in its cell, the main
// window disabled). Saving asks for a name in the input box and saves into
// the program's directory; loading opens the files dialog, and the game it
// chooses is read and put on the board. The game is resumed either way.

#include <QPointer>
#include <QString>

#include "saves/files.h"
#include "session/mid_end.h"
#include "widgets/prompts.h"

namespace krb {

class SaveLoadCommands {
public:
    // `programDir` is where the files dialog starts and where a save goes;
    // `owner` (the main window) owns the files dialog.
    SaveLoadCommands(MidEnd& game, Prompts& prompts, QString programDir, QWidget* owner);
    ~SaveLoadCommands();
    SaveLoadCommands(const SaveLoadCommands&) = delete;
    SaveLoadCommands& operator=(const SaveLoadCommands&) = delete;

    void savingClicked();
    void loadingClicked();

private:
    MidEnd& game_;
    Prompts& prompts_;
    QString programDir_;
    QPointer<QWidget> owner_;
    QPointer<Files> dialog_;
};

}  // namespace krb
