#pragma once
// The few values the windows share: the end of a game, the player's name,
// the game file being saved or loaded, and whether the window was fitted to
// the screen.

#include <string>

namespace krb {

struct SharedState {
    bool GameOver = false;     // from the full board until the records table closes
    std::string PlayerName;    // as typed at the end of the last game (UTF-8)
    bool ResumeBlink = false;  // the records table was opened just to look
    std::string GameFile;      // full path of the game file to save or load (UTF-8)
    bool LoadRequest = false;  // a load was asked for through the files dialog
    bool SaveMode = false;     // the files dialog opens to save, not to load
    bool Scaled = false;       // the main window has been fitted to the screen
};

}  // namespace krb
