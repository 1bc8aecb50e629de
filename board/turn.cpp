// The player's side of the board: clicks on cells, the blink of the selected
// ball, the sequence of a turn and a new game.

#include "board/game.h"

namespace krb {

void Game::PoleClick(int i) {
    if (i < 1 || i > kCells) return;
    BlinkOff = false;
    const bool cellEmpty = isEmpty(i);  // by what the cell shows right now
    const int S = StartPole;

    if (cellEmpty && S == 0) return;  // A
    if (!cellEmpty && S == 0) {       // B: select
        setSelection(static_cast<std::int16_t>(i), colourOf(i));
        timer().setEnabled(true);
        return;
    }
    if (!cellEmpty && i == S) {  // D1: deselect
        put(S, ColorOfShar);
        AllNull();
        timer().setEnabled(false);
        return;
    }
    if (!cellEmpty) {  // D2: select another ball
        put(S, ColorOfShar);
        AllNull();
        setSelection(static_cast<std::int16_t>(i), colourOf(i));
        timer().setEnabled(true);
        return;
    }

    // C: the turn.
    EndPole = static_cast<std::int16_t>(i);
    if (StartPole == EndPole) {
        // The hidden ball's own cell was clicked: drop it back, nothing travelled.
        put(StartPole, ColorOfShar);
        Moved = false;
    } else {
        MoveShar(StartPole, EndPole);
    }
    timer().setEnabled(false);
    DelShar();
    if (Moved) GiveShar();
    AllNull();
}

void Game::Timer1Tick() {
    if (StartPole == 0) return;
    if (BlinkOff) {
        put(StartPole, ColorOfShar);
        seams_.sound->cue(Cue::Step);
        BlinkOff = false;
    } else {
        empty(StartPole);
        BlinkOff = true;
    }
}

void Game::NewGameClick() {
    timer().setEnabled(false);
    NewGameCreate();
    AllNull();
    setScore("0");
}

}  // namespace krb
