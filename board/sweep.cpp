// The line sweep: every run of five or more of one colour in a column, a row
// or a diagonal vanishes ball by ball and scores 2 points a ball.

#include "board/game.h"
#include "board/score.h"

namespace krb {

namespace {

struct Pass {
    int dc, dr;  // step of the walk
};

constexpr Pass kDown{0, 1}, kRight{1, 0}, kDownRight{1, 1}, kUpRight{1, -1};

bool AtEdge(const Pass& p, int c, int r) {
    return (p.dc == 1 && c == kColumns) || (p.dr == 1 && r == kRows) || (p.dr == -1 && r == 1);
}

}  // namespace

void Game::DelShar() {
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) PoleColor[c][r] = codes_[PoleOf(c, r)];

    // Measures the run that starts at (c, r) and removes it when it has five
    // balls or more. Later starts see the cells that earlier removals cleared.
    auto measure = [this](int c, int r, const Pass& p) {
        // Most starts cannot begin a run: four more cells of the same colour
        // must follow before the edge. Checking all four at once, without
        // branching on each, keeps the sweep of a board without runs quick.
        const int c4 = c + 4 * p.dc, r4 = r + 4 * p.dr;
        if (c4 > kColumns || r4 > kRows || r4 < 1) return;
        const int s = PoleColor[c][r];
        const int matches = (s != kEmpty) + (PoleColor[c + p.dc][r + p.dr] == s) +
                            (PoleColor[c + 2 * p.dc][r + 2 * p.dr] == s) +
                            (PoleColor[c + 3 * p.dc][r + 3 * p.dr] == s) + (PoleColor[c4][r4] == s);
        if (matches != 5) return;

        std::array<CellPos, 10> CanDel;
        int n = 1;
        CanDel[0] = {c, r};
        int cc = c, cr = r;
        while (!AtEdge(p, cc, cr) && PoleColor[cc + p.dc][cr + p.dr] == s) {
            cc += p.dc;
            cr += p.dr;
            CanDel[n++] = {cc, cr};
        }
        DeleteIt(CanDel, n);
        setScore(AddPoints(score_, 2 * n));
    };

    // Four passes in a fixed order, each visiting its start positions in a
    // fixed order: it decides which of two crossing runs takes the shared
    // ball, and in which order runs vanish.
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) measure(c, r, kDown);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) measure(c, r, kRight);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) measure(c, r, kDownRight);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = kRows; r >= 1; --r) measure(c, r, kUpRight);
}

void Game::DeleteIt(const std::array<CellPos, 10>& CanDel, int MaxDel) {
    for (int i = 0; i < MaxDel; ++i) {
        const CellPos& cell = CanDel[i];
        PoleColor[cell.c][cell.r] = kEmpty;
        empty(PoleOf(cell.c, cell.r));
        seams_.pauser->pause(50);
    }
    seams_.sound->cue(Cue::Removal);
    Moved = false;
}

}  // namespace krb
