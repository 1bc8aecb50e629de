#pragma once
// The pauses of the animations: they block the game's one thread, so no click
// and no tick is handled while a ball travels or a run vanishes. Each change
// of a cell is already on the screen when a pause begins (the window repaints
// a cell the moment it changes).

#include "seams.h"

namespace krb::ui {

class SleepPauser : public krb::Pauser {
public:
    void pause(int milliseconds) override;
};

}  // namespace krb::ui
