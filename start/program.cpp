#include "start/program.h"

#include <QApplication>

#include <malloc.h>

#include "board/random.h"
#include "pictures/pictures.h"
#include "session/frame_clock.h"
#include "session/game_session.h"
#include "sound/pulse_player.h"
#include "start/fonts_ahead.h"
#include "start/program_dirs.h"
#include "start/qt_options.h"
#include "ui/game_window.h"
#include "widgets/look.h"
#include "widgets/qt_prompts.h"

namespace krb::start {

namespace {

// The window class (WM_CLASS) is the program's name in plain letters,
// "krombiki" twice, which window-manager rules, docks and the desktop
// entry's StartupWMClass read. The application id ties the window to its
// desktop entry and icon, and names the player's data folder of an
// installed game (~/.local/share/ru.krombiki.krombiki), apart from the
// installed share/krombiki even when the game is installed into ~/.local.
ProgramDirs SetUpApplication(QApplication& app, const QString& filesDir) {
    // One heap for all of the game's threads: they allocate little, and a
    // heap of each thread's own (the fonts' below, the sound's, Qt's) would
    // keep pages of its own for the rest of the game.
    mallopt(M_ARENA_MAX, 1);
    ReadFontsWhileTheBusConnects();
    UseUtf8Characters();
    QApplication::setApplicationName(QStringLiteral("krombiki"));
    QApplication::setDesktopFileName(QStringLiteral(KRB_APP_ID));
    widgets::ApplyGameLook(app);
    QApplication::setWindowIcon(pictures::WindowIcon());
    ProgramDirs dirs =
        ProgramDirsOf(QCoreApplication::applicationDirPath(), PlayersDataDir(QStringLiteral(KRB_APP_ID)));
    if (!filesDir.isEmpty()) dirs.files = filesDir;
    return dirs;
}

}  // namespace

// In the order they are made, and gone in the reverse: the window before
// the game it shows, the game before the seams it plays through.
struct Program::Parts {
    Parts(QApplication& app, const QString& filesDir) : dirs(SetUpApplication(app, filesDir)) {}

    ProgramDirs dirs;
    sound::PulsePlayer player;
    krb::StdRandom random;
    krb::SystemClock clock;
    widgets::QtPrompts prompts;
    session::QtFrameClock frameClock;
    session::GameSession session{session::SessionSeams{&player, dirs.sounds, &random, &clock, &frameClock}};
    ui::GameWindow window{session, prompts, dirs.files, ui::PrimaryScreen()};
};

Program::Program(QApplication& app, const QString& filesDir) : parts_(std::make_unique<Parts>(app, filesDir)) {
    parts_->prompts.setParentWindow(&parts_->window);  // the message boxes belong to the main window
}

Program::~Program() = default;

session::GameSession& Program::session() { return parts_->session; }
ui::GameWindow& Program::window() { return parts_->window; }
const ProgramDirs& Program::dirs() const { return parts_->dirs; }

}  // namespace krb::start
