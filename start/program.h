#pragma once
// The program as the player gets it, put together in this one place: the
// application's names, look and icon, the game's folders, the real seams
// (the sound output, the random numbers, the time of day, the message boxes,
// the clock of the frames), the game in progress and its main window. The
// program's main() builds it, and so does every benchmark and probe that
// measures the game, so none of them puts the game together on its own.

#include <QString>
#include <memory>

class QApplication;

namespace krb::session {
class GameSession;
}

namespace krb::ui {
class GameWindow;
}

namespace krb::start {

struct ProgramDirs;

class Program {
public:
    // `app` is made, with the Qt options of the game chosen before it
    // (start/qt_options.h). The main window is fitted to the primary screen
    // and not shown yet. `filesDir`, when given, holds the saved games and
    // the records in place of the game's own folder (a benchmark's folder of
    // many games).
    explicit Program(QApplication& app, const QString& filesDir = QString());
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    session::GameSession& session();
    ui::GameWindow& window();
    // Where the game keeps its files and finds its sounds.
    const ProgramDirs& dirs() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace krb::start
