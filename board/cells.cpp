/*
 * Places cells by shifting the template whole widths and heights, column by column, so cell 12
 * sits one width right and one down.
 */
#include "board/cells.h"

namespace krb {

std::array<Rect, kCells + 1> CreatePole(const Rect& tmpl) {
    std::array<Rect, kCells + 1> cells{};
    cells[0] = tmpl;
    int k = 0;
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            ++k;
            cells[k] = Rect{tmpl.left + (c - 1) * tmpl.width, tmpl.top + (r - 1) * tmpl.height,
                            tmpl.width, tmpl.height};
        }
    }
    return cells;
}

}  // namespace krb
