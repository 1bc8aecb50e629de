// Кромбики: the program opens its main window and runs until it is closed.

#include <QApplication>

#include <cstdio>

#include "ui/display_guard.h"
#include "ui/game_window.h"
#include "widgets/look.h"
#include "ui/pictures.h"
#include "ui/program_dirs.h"
#include "ui/qt_options.h"
#include "ui/real_seams.h"

int main(int argc, char** argv) {
    // With no display to show the window on, one plain line says so, whether
    // none is named or the one named does not answer.
    if (!krb::ui::DisplayNamed(argc, argv)) {
        std::fputs(krb::ui::kNoDisplayLine, stderr);
        return 1;
    }
    krb::ui::ChooseQtOptions();
    krb::ui::DisplayGuard displayGuard;
    QApplication app(argc, argv);
    displayGuard.release();
    krb::ui::UseUtf8Characters();
    // The window class (WM_CLASS) is the program's name in plain letters,
    // "krombiki" twice, which window-manager rules, docks and the desktop
    // entry's StartupWMClass read. The application id ties the window to its
    // desktop entry and icon, and names the player's data folder of an
    // installed game (~/.local/share/ru.krombiki.krombiki), apart from the
    // installed share/krombiki even when the game is installed into ~/.local.
    QApplication::setApplicationName(QStringLiteral("krombiki"));
    QApplication::setDesktopFileName(QStringLiteral(KRB_APP_ID));
    krb::ui::ApplyGameLook(app);
    QApplication::setWindowIcon(krb::ui::WindowIcon());
    const QString dataDir = krb::ui::PlayersDataDir(QStringLiteral(KRB_APP_ID));
    const krb::ui::ProgramDirs dirs = krb::ui::ProgramDirsOf(QCoreApplication::applicationDirPath(), dataDir);
    krb::ui::RealSeams real;
    krb::ui::GameSession session(real.session(dirs.sounds));
    krb::ui::GameWindow game(session, real.prompts, dirs.files, krb::ui::PrimaryScreen());
    real.prompts.setParentWindow(&game);  // the message boxes belong to the main window
    game.show();
    return QApplication::exec();
}
