// Start-up probe: the game's own start (as the program's main does it) up
// to the first frame of the main window.

#include <QApplication>

#include "bench/first_frame.h"
#include "start/program.h"
#include "start/qt_options.h"
#include "ui/game_window.h"

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    krb::start::ChooseQtOptions();
    QApplication app(argc, argv);
    krb::start::Program program(app);
    krb::bench::FirstFrame probe(program.window(), entered, argc, argv);
    program.window().show();
    return QApplication::exec();
}
