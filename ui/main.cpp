// Кромбики: the program opens its main window and runs until it is closed.

#include <QApplication>

#include "game_window.h"
#include "pictures.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Кромбики"));
    QApplication::setWindowIcon(krb::ui::WindowIcon());
    krb::ui::GameWindow game(QCoreApplication::applicationDirPath());
    game.show();
    return QApplication::exec();
}
