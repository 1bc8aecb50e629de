// Start-up probe: the game's own start (as the program's main does it) up
// to the first frame of the main window.

#include <QApplication>

#include "bench/first_frame.h"
#include "ui/game_window.h"
#include "widgets/look.h"
#include "pictures/pictures.h"
#include "start/qt_options.h"
#include "start/real_seams.h"

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    krb::ui::ChooseQtOptions();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("krombiki"));
    krb::ui::ApplyGameLook(app);
    QApplication::setWindowIcon(krb::ui::WindowIcon());
    krb::ui::RealSeams real;
    const QString dir = QCoreApplication::applicationDirPath();
    krb::ui::GameSession session(real.session(dir));
    krb::ui::GameWindow game(session, real.prompts, dir, krb::ui::PrimaryScreen());
    real.prompts.setParentWindow(&game);
    krb::bench::FirstFrame probe(game, entered, argc, argv);
    game.show();
    return QApplication::exec();
}
