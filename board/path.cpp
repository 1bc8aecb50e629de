// The travelling ball: a wave spread from the target over the free cells,
// then a walk down the distances, one drawn step at a time.

#include <cstdint>

#include "game.h"

namespace krb {

namespace {

constexpr std::uint8_t kTarget = 0;
constexpr std::uint8_t kStart = 253;
constexpr std::uint8_t kFree = 254;
constexpr std::uint8_t kWall = 255;  // a ball or the border ring

// Neighbours in the fixed order right, left, below, above; the walk takes the
// first of equal distances, which decides which shortest path the ball takes.
constexpr int kDc[4] = {1, -1, 0, 0};
constexpr int kDr[4] = {0, 0, 1, -1};

}  // namespace

void Game::MoveShar(std::int16_t PoleIndex, std::int16_t EndPoleIndex) {
    Moved = true;
    if (PoleIndex < 1 || PoleIndex > kCells || EndPoleIndex < 1 || EndPoleIndex > kCells ||
        PoleIndex == EndPoleIndex) {
        Moved = false;  // nothing to travel; the turn never asks for this
        return;
    }

    std::uint8_t Wave[12][12];
    int sc = 0, sr = 0;
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            const int k = PoleOf(c, r);
            if (k == PoleIndex) {
                Wave[c][r] = kStart;
                sc = c;
                sr = r;
            } else if (k == EndPoleIndex) {
                Wave[c][r] = kTarget;
            } else if (isEmpty(k)) {
                Wave[c][r] = kFree;
            } else {
                Wave[c][r] = kWall;
            }
        }
    }
    for (int i = 0; i <= 11; ++i) {
        Wave[i][0] = Wave[i][11] = Wave[0][i] = Wave[11][i] = kWall;
    }

    bool reached = false;
    for (int d = 0; !reached; ++d) {
        bool found = false;
        for (int c = 1; c <= kColumns && !reached; ++c) {
            for (int r = 1; r <= kRows && !reached; ++r) {
                if (Wave[c][r] != d) continue;
                found = true;
                for (int n = 0; n < 4; ++n) {
                    std::uint8_t& next = Wave[c + kDc[n]][r + kDr[n]];
                    if (next == kStart) {
                        reached = true;
                        break;
                    }
                    if (next == kFree) next = static_cast<std::uint8_t>(d + 1);
                }
            }
        }
        if (!found && !reached) {
            // The wave died out: the ball stays, shown again if the blink had hidden it.
            Moved = false;
            put(PoleIndex, ColorOfShar);
            return;
        }
    }

    int c = sc, r = sr;
    while (true) {
        int best = 300, bc = c, br = r;
        for (int n = 0; n < 4; ++n) {
            const int v = Wave[c + kDc[n]][r + kDr[n]];
            if (v < best) {
                best = v;
                bc = c + kDc[n];
                br = r + kDr[n];
            }
        }
        seams_.pauser->pause(50);
        empty(PoleOf(c, r));
        put(PoleOf(bc, br), ColorOfShar);
        seams_.sound->cue(Cue::Step);
        if (Wave[bc][br] == kTarget) return;
        c = bc;
        r = br;
        Moved = true;
    }
}

}  // namespace krb
