#pragma once
// The saved game: `Save` writes the score and the 100 colour codes to the
// game file; `LoadS` reads such a file back onto the board. A load is three
// plain steps: `ReadSavedGame` reads the file, the game in progress puts
// what was read on the board, and `LoadS` tells the player what went wrong.
//
// The file is Windows-1251 text, one value a line, CR LF: line 1 the score
// text, lines 2..101 the codes of cells 1..100 (" 3 " for a blue ball).
// Neither procedure builds the path: the save and load commands hand them
// the game file's full path.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "board/game.h"
#include "textfiles/fields.h"
#include "widgets/mid_end.h"
#include "widgets/prompts.h"

namespace krb {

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
    std::optional<std::string> score;     // none when line 1 was not read
    std::array<int, kCells + 1> codes{};  // cells not read are empty
};

// Reads the game file at `path`; it never shows anything.
SavedGame ReadSavedGame(const QString& path);

// The score line and the 100 code lines of a position.
QByteArray SavedGameBytes(const Position& position);

// Writes `position` to `path`: Done only once the whole file is on disk and
// would load back as it was. A failed write leaves the old file whole.
WriteResult WriteSavedGame(const QString& path, const Position& position);

// Writes the game's position to the game file at `path`; nothing happens
// when the path is empty. Asks before replacing a file, with the selection
// forgotten and the blink stopped first; a file that cannot be looked up is
// never replaced. The success message comes only once the whole file is on
// disk; a failed save says so, as does a path without its folder, and a
// file that holds the new game unconfirmed says that.
void Save(MidEnd& game, const QString& path, Prompts& prompts);

// Reads the game file at `path` and puts it on the board: the blink
// stopped, the selection forgotten, the score and the cells as far as the
// file could be read (the rest empty), no sweep. A file that ends early or
// cannot be read says so; a file that is not there leaves an empty board
// with the score as it was, and says nothing.
void LoadS(MidEnd& game, const QString& path, Prompts& prompts);

}  // namespace krb
