#pragma once
// Where the board's animation frames appear: the main window.

#include "board/seams.h"

namespace krb::ui {

// Where the frames appear: the window. It takes each change as an observer
// of the board would, and then paints all of a frame's changes at once.
class FrameScreen : public krb::BoardObserver {
public:
    // Puts every change taken since the last call on the screen before it
    // returns.
    virtual void paintChanges() = 0;
};

}  // namespace krb::ui
