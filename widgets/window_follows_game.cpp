#include "widgets/window_follows_game.h"

#include <QPointer>
#include <QWidget>

#include "session/mid_end.h"
#include "widgets/game_dialog.h"

namespace krb::ui {

void WindowFollowsGame(QWidget& window, krb::MidEnd& game) {
    QObject::connect(&game, &krb::MidEnd::suspended, &window, [w = QPointer<QWidget>(&window)](krb::Away away) {
        if (away == krb::Away::Hidden)
            w->hide();
        else
            w->setEnabled(false);
    });
    QObject::connect(&game, &krb::MidEnd::resumed, &window, [w = QPointer<QWidget>(&window)] { GiveBackGameWindow(w); });
}

}  // namespace krb::ui
