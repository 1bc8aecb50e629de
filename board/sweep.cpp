// The line sweep: every run of five or more of one colour in a column, a row
// or a diagonal vanishes ball by ball and scores 2 points a ball.

#include "game.h"
#include "score.h"

namespace krb {

namespace {

struct Pass {
    int dc, dr;  // step of the walk
};

// Passes in their fixed order: down a column, right along a row, down-right,
// up-right. The order decides which of two crossing runs takes the shared ball.
constexpr Pass kPasses[4] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};

bool AtEdge(const Pass& p, int c, int r) {
    return (p.dc == 1 && c == kColumns) || (p.dr == 1 && r == kRows) || (p.dr == -1 && r == 1);
}

}  // namespace

void Game::DelShar() {
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) PoleColor[c][r] = colourOf(PoleOf(c, r));

    for (int pass = 0; pass < 4; ++pass) {
        const Pass& p = kPasses[pass];
        for (int outer = 1; outer <= 10; ++outer) {
            for (int inner = 1; inner <= 10; ++inner) {
                // Pass 2 runs rows in the outer loop; pass 4 runs rows upwards.
                int c = outer, r = inner;
                if (pass == 1) { c = inner; r = outer; }
                if (pass == 3) r = 11 - inner;

                const int s = PoleColor[c][r];
                if (s == kEmpty) continue;
                std::array<CellPos, 10> CanDel{};
                int n = 1;
                CanDel[0] = {c, r};
                int cc = c, cr = r;
                while (!AtEdge(p, cc, cr) && PoleColor[cc + p.dc][cr + p.dr] == s) {
                    cc += p.dc;
                    cr += p.dr;
                    CanDel[n++] = {cc, cr};
                }
                if (n >= 5) {
                    DeleteIt(CanDel, n);
                    setScore(AddPoints(score_, 2 * n));
                }
            }
        }
    }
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
