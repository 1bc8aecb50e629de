// Giving new balls and dealing a new game.

#include <cmath>

#include "board/game.h"

namespace krb {

namespace {

int Draw(RandomSource& random, int range) {
    // floor(r * range + 1), kept in 1..range even if a source hands out 1.0.
    const int v = static_cast<int>(std::floor(random.next() * range + 1));
    return v < 1 ? 1 : (v > range ? range : v);
}

}  // namespace

void Game::NewGameCreate() {
    for (int k = 1; k <= kCells; ++k) empty(k);
    GiveShar();
}

void Game::GiveShar() {
    seams_.random->reseed(seams_.clock->secondsSinceMidnight());

    const int occupied = occupiedCount();
    // Three balls while there is room for three; at 98 and 99 only a full
    // board ends the giving.
    const bool hasQuota = occupied < 98 || occupied == kCells;
    const int quota = occupied < 98 ? 3 : 0;

    int given = 0;
    std::int16_t retries = 0;
    int neighbour = kEmpty;  // carries over between the attempts of this call
    int previous = kEmpty;

    while (!CanEnd() && !(hasQuota && given >= quota)) {
        int cell = 0;
        int colour = 0;
        bool give = false;
        while (!give) {
            cell = Draw(*seams_.random, 100);
            if (!isEmpty(cell)) break;  // back to the loop test
            bool newCell = false;
            while (true) {
                colour = Draw(*seams_.random, kColours);
                for (int i = 1; i <= 12; ++i) {
                    const int s = cell + NearOffset[i];
                    if (s >= 1 && s <= kCells && !isEmpty(s)) neighbour = colourOf(s);
                }
                if (retries < 12 && colour == neighbour) {
                    ++retries;
                    newCell = true;  // a new cell and a new colour
                    break;
                }
                if (colour == previous) continue;  // same cell, a new colour
                give = true;
                break;
            }
            if (newCell) continue;
        }
        if (!give) continue;
        previous = colour;
        put(cell, colour);
        ++given;
    }

    DelShar();
    CanEnd();
}

}  // namespace krb
