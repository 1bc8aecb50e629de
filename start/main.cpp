// Кромбики: the program opens its main window and runs until it is closed.

#include <QApplication>

#include <cstdio>

#include "start/display_guard.h"
#include "start/program.h"
#include "start/qt_options.h"
#include "ui/game_window.h"

int main(int argc, char** argv) {
    // With no display to show the window on, one plain line says so, whether
    // none is named or the one named does not answer.
    if (!krb::start::DisplayNamed(argc, argv)) {
        std::fputs(krb::start::kNoDisplayLine, stderr);
        return 1;
    }
    krb::start::ChooseQtOptions();
    krb::start::DisplayGuard displayGuard;
    QApplication app(argc, argv);
    displayGuard.release();
    krb::start::Program program(app);
    program.window().show();
    return QApplication::exec();
}
