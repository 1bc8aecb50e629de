#pragma once
// The main window's "Сохранить игру" and "Загрузить игру", with `Save` and
// `LoadS`, which ask and tell the player around the game file. Both suspend the
// game (the blink stopped, a selected ball shown in its cell, the main
// window disabled). Saving asks for a name in the input box and saves into
// the program's directory; loading opens the files dialog, and the game it
// chooses is read and put on the board. The game is resumed either way.

#include <QPointer>
#include <QString>

#include "saves/files.h"
#include "saves/game_file.h"
#include "session/mid_end.h"
#include "widgets/prompts.h"

namespace krb::saves {

// Writes the game's position to the game file at `path`; nothing happens
// when the path is empty. Asks before replacing a file, with the selection
// forgotten and the blink stopped first; a file that cannot be looked up is
// never replaced. The success message comes only once the whole file is on
// disk; a failed save says so, as does a path without its folder, and a
// file that holds the new game unconfirmed says that.
void Save(session::MidEnd& game, const QString& path, widgets::Prompts& prompts);

// A load in three steps: the game file at `path` is read (ReadSavedGame),
// the game in progress puts it on the board (the blink stopped, the
// selection forgotten, the score and the cells as far as the file could be
// read, the rest empty, no sweep), and the player is told what went wrong:
// a file that ends early or cannot be read says so; a file that is not there
// leaves an empty board with the score as it was, and says nothing.
void LoadS(session::MidEnd& game, const QString& path, widgets::Prompts& prompts);

class SaveLoadCommands {
public:
    // `programDir` is where the files dialog starts and where a save goes;
    // `owner` (the main window) owns the files dialog.
    SaveLoadCommands(session::MidEnd& game, widgets::Prompts& prompts, QString programDir, QWidget* owner);
    ~SaveLoadCommands();
    SaveLoadCommands(const SaveLoadCommands&) = delete;
    SaveLoadCommands& operator=(const SaveLoadCommands&) = delete;

    void savingClicked();
    void loadingClicked();

private:
    session::MidEnd& game_;
    widgets::Prompts& prompts_;
    QString programDir_;
    QPointer<QWidget> owner_;
    QPointer<Files> dialog_;
};

}  // namespace krb::saves
