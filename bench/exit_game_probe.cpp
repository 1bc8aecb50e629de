// Exit probe: the game's start as its main does it, a ball selected until its
// blink has played a tick (so the sound server's connection is open, when
// there is a server), then a click on "Выход". Prints quit_ns= (the monotonic
// clock) just before the click, for krb_exit_bench, which times the rest.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "bench/first_frame.h"
#include "session/game_session.h"
#include "start/program.h"
#include "start/qt_options.h"
#include "ui/board_view.h"
#include "ui/game_window.h"

int main(int argc, char** argv) {
    krb::start::ChooseQtOptions();
    QApplication app(argc, argv);
    krb::start::Program program(app);
    krb::session::GameSession& session = program.session();
    krb::ui::GameWindow& game = program.window();
    game.show();
    if (!QTest::qWaitForWindowExposed(&game)) return 1;
    int ball = 0;
    for (int k = 1; k <= krb::kCells && ball == 0; ++k)
        if (session.game().colourOf(k) != krb::kEmpty) ball = k;
    auto* board = game.findChild<krb::ui::BoardView*>(QStringLiteral("Pole"));
    QTest::mouseClick(board, Qt::LeftButton, {}, board->cellRect(ball).topLeft() + QPoint(10, 10));
    QTest::qWait(700);  // hidden at 200 ms, shown again with its tick at 400 ms
    QPushButton* exit = nullptr;
    for (QPushButton* b : game.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Выход")) exit = b;
    if (exit == nullptr) return 1;
    // The click from inside the event loop, as a player's click comes.
    QTimer::singleShot(0, exit, [exit] {
        std::printf("quit_ns=%lld\n", krb::bench::MonotonicNs());
        std::fflush(stdout);
        exit->click();
    });
    return QApplication::exec();
}
