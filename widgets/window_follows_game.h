#pragma once
// The main window in answer to the game in progress: while another window of
// the game is up it is hidden or disabled, as the game says, and it is given
// back (enabled, shown, in front, with the keyboard where it was) when that
// window has gone.

class QWidget;

namespace krb::session {
class MidEnd;
}

namespace krb::widgets {

void WindowFollowsGame(QWidget& window, session::MidEnd& game);

}  // namespace krb::widgets
