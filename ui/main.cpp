// Кромбики: the program opens its main window and runs until it is closed.

#include <QApplication>
#include <QStandardPaths>

#include "game_window.h"
#include "look.h"
#include "pictures.h"
#include "program_dirs.h"
#include "real_seams.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application id names the player's data folder of an installed game
    // (~/.local/share/ru.krombiki.krombiki), apart from the installed
    // share/krombiki even when the game is installed into ~/.local; as the
    // desktop file name it ties the window to its desktop entry and icon.
    QApplication::setApplicationName(QStringLiteral(KRB_APP_ID));
    QApplication::setDesktopFileName(QStringLiteral(KRB_APP_ID));
    // The window class (WM_CLASS) is the program's name and this id, both in
    // plain letters, which window-manager rules and docks read.
    krb::ui::ApplyGameLook(app);
    QApplication::setWindowIcon(krb::ui::WindowIcon());
    const krb::ui::ProgramDirs dirs = krb::ui::ProgramDirsOf(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    krb::ui::RealSeams real;
    krb::ui::GameWindow game(dirs, real.seams());
    real.prompts.setParentWindow(&game);  // the message boxes belong to the main window
    game.show();
    return QApplication::exec();
}
