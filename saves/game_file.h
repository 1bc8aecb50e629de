#pragma once
// The saved-game file, its reader and its writer: the score and the 100
// colour codes of a position. They know no window and no game in progress;
// the save and load commands (saves/save_load_commands.h) ask and tell the
// player around them.
//
// The file is Windows-1251 text, one value a line, CR LF: line 1 the score
// text, lines 2..101 the codes of cells 1..100 (" 3 " for a blue ball).
// Neither builds the path: the commands hand them the file's full path.

#include <QByteArray>
#include <QString>

#include "board/game.h"
#include "textfiles/fields.h"

namespace krb::saves {

// What reading a saved game gave: the score and the codes as far as the
// file could be read, and what kept it from being read whole.
struct SavedGame {
    enum class Damage {
        None,        // all 101 values read
        Missing,     // no file of that name (it went between the list and the OK)
        Unreadable,  // a file that cannot be opened, or no plain file
        EndsEarly,   // fewer than 101 values, or a value longer than any the game writes
    };
    Damage damage = Damage::None;
    // The score and the codes as far as the file could be read: cells not
    // read are empty, and the score is the file's only when `scoreRead`.
    Position position;
    bool scoreRead = false;
};

// Reads the game file at `path`; it never shows anything.
SavedGame ReadSavedGame(const QString& path);

// The score line and the 100 code lines of a position.
QByteArray SavedGameBytes(const Position& position);

// Writes `position` to `path`: Done only once the whole file is on disk and
// would load back as it was. A failed write leaves the old file whole.
textfiles::WriteResult WriteSavedGame(const QString& path, const Position& position);

}  // namespace krb::saves
