#pragma once
// Where the board's animation frames appear: the main window.

#include "board/seams.h"

class QWindow;

namespace krb::session {

// Where the frames appear: the window. It takes each change as an observer
// of the board would, and then paints all of a frame's changes at once.
class FrameScreen : public krb::BoardObserver {
public:
    // Puts every change taken since the last call on the screen before it
    // returns.
    virtual void paintChanges() = 0;
    // The window the frames are shown in, once it is on the screen.
    virtual const QWindow* shownIn() const { return nullptr; }
};

}  // namespace krb::session
