#pragma once
// Where the game keeps its files. A game that runs from its build folder, or
// from any folder it was copied into, keeps everything beside its executable.
// An installed game never writes into its installed folders: its saved games
// and records go to the player's own data folder, and its sounds come from
// the share folder of the prefix it was installed into.

#include <QString>

namespace krb::start {

struct ProgramDirs {
    QString files;   // the saved games and the records file; saving goes here
    QString sounds;  // s1.wav and s2.wav
};

// The share folder of an installed game, relative to the folder that holds
// its executable ("../share/krombiki" for a prefix laid out as bin/ and
// share/). Relative, so an installed tree still works after it is moved.
QString InstalledShareFromBin();

// The player's data folder of the game named `appId`: `appId` inside
// $XDG_DATA_HOME, or inside $HOME/.local/share when XDG_DATA_HOME is unset,
// empty or not an absolute path (a relative one is ignored, as the XDG base
// directory rules say). Empty when HOME names no absolute folder either: the
// game then still runs, and saving fails with its message.
QString PlayersDataDir(const QString& appId);

// The folders for a game whose executable lies in `exeDir`. The game counts
// as installed when `exeDir`/InstalledShareFromBin() is a folder; its files
// then go to `dataDir` (the player's data folder), which is made here when
// it is missing (an empty `dataDir` is no folder, and nothing is made).
// Otherwise both answers are `exeDir`.
ProgramDirs ProgramDirsOf(const QString& exeDir, const QString& dataDir);

}  // namespace krb::start
