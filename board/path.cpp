// The travelling ball: a wave spread from the target over the free cells,
// then a walk down the distances, one drawn step at a time.

#include <array>
#include <cstdint>
#include <cstring>

#include "board/game.h"

namespace krb {

namespace {

constexpr std::uint8_t kTarget = 0;
constexpr std::uint8_t kStart = 253;
constexpr std::uint8_t kFree = 254;
constexpr std::uint8_t kWall = 255;  // a ball or the border ring

// `Wave` is 12 x 12 by (column, row), 0..11 each, the ring of index 0 and 11
// around the board; kept flat, entry (c, r) at c * 12 + r.
constexpr int kSide = 12;
constexpr int At(int c, int r) { return c * kSide + r; }

// Neighbours in the fixed order right, left, below, above; the walk takes the
// first of equal distances, which decides which shortest path the ball takes.
constexpr int kStep[4] = {kSide, -kSide, 1, -1};

}  // namespace

void Game::MoveShar(std::int16_t PoleIndex, std::int16_t EndPoleIndex) {
    Moved = true;
    if (PoleIndex < 1 || PoleIndex > kCells || EndPoleIndex < 1 || EndPoleIndex > kCells ||
        PoleIndex == EndPoleIndex) {
        Moved = false;  // nothing to travel; the turn never asks for this
        return;
    }

    // The board as the wave sees it: the start and the target by their
    // numbers, whatever their cells show; every other cell free or a wall.
    std::uint8_t Wave[kSide * kSide];
    std::memset(Wave, kWall, sizeof Wave);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) Wave[At(c, r)] = codes_[PoleOf(c, r)] == kEmpty ? kFree : kWall;
    const int start = At(ColumnOf(PoleIndex), RowOf(PoleIndex));
    const int target = At(ColumnOf(EndPoleIndex), RowOf(EndPoleIndex));
    Wave[start] = kStart;
    Wave[target] = kTarget;

    // Spread the distances outward from the target, nearest cells first,
    // until the wave touches the start. A queue gives each free cell the
    // same exact distance as scanning the board once per distance would,
    // and at the moment the start is touched every cell nearer the target
    // than the start has its distance. The walk reads no others, so it
    // takes the same path either way.
    std::array<std::uint8_t, kCells> queue;
    int head = 0, tail = 0;
    queue[tail++] = static_cast<std::uint8_t>(target);
    bool reached = false;
    while (head < tail && !reached) {
        const int at = queue[head++];
        const auto next = static_cast<std::uint8_t>(Wave[at] + 1);
        for (int step : kStep) {
            std::uint8_t& n = Wave[at + step];
            if (n == kStart) {
                reached = true;
                break;
            }
            if (n == kFree) {
                n = next;
                queue[tail++] = static_cast<std::uint8_t>(at + step);
            }
        }
    }
    if (!reached) {
        // The wave died out: the ball stays, shown again if the blink had hidden it.
        Moved = false;
        put(PoleIndex, ColorOfShar);
        return;
    }

    int at = start;
    while (true) {
        int best = 300, to = at;
        for (int step : kStep) {
            if (Wave[at + step] < best) {
                best = Wave[at + step];
                to = at + step;
            }
        }
        seams_.pauser->pause(50);
        empty(PoleOf(at / kSide, at % kSide));
        put(PoleOf(to / kSide, to % kSide), ColorOfShar);
        seams_.sound->cue(Cue::Step);
        if (Wave[to] == kTarget) return;
        at = to;
        Moved = true;
    }
}

}  // namespace krb
