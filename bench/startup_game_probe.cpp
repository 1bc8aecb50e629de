// Start-up probe: the game's own start (as the program's main does it) up
// to the first frame of the main window.

#include <QApplication>

#include "first_frame.h"
#include "game_window.h"
#include "pictures.h"

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Кромбики"));
    QApplication::setWindowIcon(krb::ui::WindowIcon());
    krb::ui::GameWindow game({QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath()});
    krb::bench::FirstFrame probe(game, entered, argc, argv);
    game.show();
    return QApplication::exec();
}
