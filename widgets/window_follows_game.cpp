/*
 * Turns the game's suspend and resume signals into hiding or disabling the window and giving it
 * back, through two connections that last after the call returns.
 */
#include "widgets/window_follows_game.h"

#include <QPointer>
#include <QWidget>

#include "session/mid_end.h"
#include "widgets/game_dialog.h"

namespace krb::widgets {

void WindowFollowsGame(QWidget& window, session::MidEnd& game) {
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed, and the game may outlive it.
    QObject::connect(&game, &session::MidEnd::suspended, &window, [w = QPointer<QWidget>(&window)](session::Away away) {
        if (away == session::Away::Hidden)
            w->hide();
        else
            w->setEnabled(false);
    });
    QObject::connect(&game, &session::MidEnd::resumed, &window,
                     [w = QPointer<QWidget>(&window)] { GiveBackGameWindow(w); });
}

}  // namespace krb::widgets
