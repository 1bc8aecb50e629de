#pragma once
// The saved game: `Save` writes the score and the 100 colour codes to the
// file named by `GameFile`; `LoadS` reads such a file back onto the board.
//
// The file is Windows-1251 text, one value a line, CR LF: line 1 the score
// text, lines 2..101 the codes of cells 1..100 (" 3 " for a blue ball).
// Neither procedure builds the path: the save and load commands hand them
// the game file's full path.

#include <QByteArray>
#include <QString>

#include "board/game.h"
#include "widgets/prompts.h"

namespace krb {

// The score line and the 100 code lines of the board as they stand.
QByteArray SavedGameBytes(const Game& game);

// Writes the position to the game file at `path`; nothing happens when the
// path is empty. Asks before replacing a file. The success message comes
// only once the whole file is on disk and would load back as it was; a
// failed save says so, as does a path without its folder.
void Save(Game& game, const QString& path, Prompts& prompts);

// Empties the board, then (with `loadRequest` set) forgets the selection,
// stops the blink and, with the file at `path` there, reads the score and
// the cells from it. No sweep follows. A file
// that ends early or cannot be read clears `loadRequest`; a good load leaves
// it set.
void LoadS(Game& game, const QString& path, bool& loadRequest, Prompts& prompts);

}  // namespace krb
