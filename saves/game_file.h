#pragma once
// The saved game: `Save` writes the score and the 100 colour codes to the
// file named by `GameFile`; `LoadS` reads such a file back onto the board.
//
// The file is Windows-1251 text, one value a line, CR LF: line 1 the score
// text, lines 2..101 the codes of cells 1..100 (" 3 " for a blue ball).
// Neither procedure builds the path: the save and load commands put it into
// `GameFile` first.

#include <QByteArray>

#include "game.h"
#include "prompts.h"
#include "shared.h"

namespace krb {

// The score line and the 100 code lines of the board as they stand.
QByteArray SavedGameBytes(const Game& game);

// Writes the position to `GameFile`; asks before replacing a file. The
// success message comes only once the whole file is on disk; a failed save
// says so and leaves an older file of that name as it was.
void Save(Game& game, SharedState& shared, Prompts& prompts);

// Empties the board, then (with `LoadRequest` set and the file there) reads
// the score and the cells from `GameFile`. No sweep follows.
void LoadS(Game& game, SharedState& shared, Prompts& prompts);

}  // namespace krb
