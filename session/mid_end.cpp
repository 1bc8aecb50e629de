#include "session/mid_end.h"

namespace krb::session {

void MidEnd::suspend(Away away, Blink blink) {
    // The blink may have hidden the ball; it is shown while the other window
    // is up, and it is what a save writes for that cell.
    if (blink == Blink::Stops) state().stopBlinkShowingBall();
    emit suspended(away);
    stateChanged();
}

void MidEnd::resume(bool blinkAgain) {
    emit resumed();
    if (blinkAgain) state().resumeBlink();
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

}  // namespace krb::session
