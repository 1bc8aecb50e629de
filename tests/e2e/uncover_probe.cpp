// Covers part of the screen with a window of its own, takes it away again and
// times how long the region takes to show what it showed before: how soon the
// window under it repaints what was uncovered. For the test that does this to
// the main window while a ball travels.
//
//   krb_e2e_uncover X Y W H HOLD_MS
//
// Prints "covered <ms>" once the cover is on the screen and "repainted <ms>"
// with the time from taking the cover away until the region is as before
// (or "repainted never" after 2 s, exit status 1). The region must hold
// nothing that changes meanwhile.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

QImage Grab(const QRect& r) {
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// Polls the region until `done` holds for it or `ms` have passed; the time it took, or -1.
template <class Done>
double WaitFor(const QRect& r, int ms, Done done) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        if (done(Grab(r))) return static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(500);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: krb_e2e_uncover X Y W H HOLD_MS\n");
        return 2;
    }
    const QRect region(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    const int hold = std::atoi(argv[5]);
    const QImage before = Grab(region);

    // A colour the game never shows.
    const QColor magenta(255, 0, 255);
    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    cover.setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, magenta);
    cover.setPalette(palette);
    cover.setAutoFillBackground(true);
    cover.setGeometry(region);
    cover.show();
    const double covered = WaitFor(region, 2000, [&](const QImage& now) {
        return now.pixelColor(0, 0) == magenta && now.pixelColor(now.width() - 1, now.height() - 1) == magenta;
    });
    if (covered < 0) {
        std::printf("covered never\n");
        return 1;
    }
    std::printf("covered %.1f\n", covered);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < hold) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }

    cover.hide();
    const double repainted = WaitFor(region, 2000, [&](const QImage& now) { return now == before; });
    if (repainted < 0) {
        std::printf("repainted never\n");
        Grab(region).save("uncovered.png");
        return 1;
    }
    std::printf("repainted %.1f\n", repainted);
    return 0;
}
