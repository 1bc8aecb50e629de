#include "widgets/mid_end.h"

#include "widgets/game_dialog.h"

namespace krb {

void MidEnd::suspend(Away away, Blink blink) {
    // The blink may have hidden the ball; it is shown while the other window
    // is up, and it is what a save writes for that cell.
    if (blink == Blink::Stops) state().stopBlinkShowingBall();
    if (window_ != nullptr) {
        if (away == Away::Hidden) {
            window_->hide();
        } else {
            window_->setEnabled(false);
        }
    }
    stateChanged();
    emit suspended();
}

void MidEnd::resume(bool blinkAgain) {
    ui::GiveBackGameWindow(window_);
    if (blinkAgain) state().resumeBlink();
    emit resumed();
}

void MidEnd::forgetSelection() {
    state().AllNull();
    state().stopBlink();
    stateChanged();
}

void MidEnd::loadPosition(const Position& position) {
    state().stopBlink();
    state().AllNull();
    state().loadPosition(position);
    emit positionLoading();
    stateChanged();
}

}  // namespace krb
