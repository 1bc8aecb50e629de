// Start-up probe, the second yardstick: a bare Qt Widgets window with one
// label at the main window's own size, fitted to the screen as the game
// fits its window, up to its first frame. Its backing store is as large as
// the game's, so that part of the start-up and the memory is a floor both
// share.

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "bench/first_frame.h"
#include "ui/layout.h"
#include "ui/scaling.h"

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    QApplication app(argc, argv);
    krb::widgets::Design layout = krb::ui::GameDesignLayout();
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInch() > 0) dpi = screen->logicalDotsPerInch();
        krb::ui::FitToScreen(layout,
                             krb::ui::ScreenTwipsOf(screen->geometry().width(), screen->geometry().height(), dpi));
    }
    QLabel label(QStringLiteral("Кромбики"));
    label.setFixedSize(krb::widgets::PixelsOf(layout, "Game", dpi).size());
    krb::bench::FirstFrame probe(label, entered, argc, argv);
    label.show();
    return QApplication::exec();
}
