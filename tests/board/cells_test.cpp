/*
 * Checks the column-by-column numbering of the 10 by 10 board and the rectangles laid out from one
 * template, without a game object.
 */
#include <gtest/gtest.h>

#include "board/cells.h"
#include "tests/support/fakes.h"

namespace krb {
namespace {

TEST(CellNumbers, RunDownEachColumn) {
    struct Case { int c, r, cell; };
    // The number is (c - 1) * 10 + r, so column 3, row 7 gives 27; 10 and 11 straddle a column
    // break.
    for (const Case& k : {Case{1, 1, 1}, Case{1, 10, 10}, Case{2, 1, 11}, Case{10, 1, 91},
                          Case{10, 10, 100}, Case{3, 7, 27}}) {
        EXPECT_EQ(PoleOf(k.c, k.r), k.cell) << k.c << "," << k.r;
        EXPECT_EQ(ColumnOf(k.cell), k.c) << k.cell;
        EXPECT_EQ(RowOf(k.cell), k.r) << k.cell;
    }
    // A row-by-row numbering would also survive this round trip; only the table above fixes the
    // direction.
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(PoleOf(ColumnOf(k), RowOf(k)), k);
}

TEST(CreatePole, TilesTheGridFromTheTemplate) {
    // Width and height differ so that swapping them shows.
    const Rect tmpl{8, 8, 30, 31};
    const auto cells = CreatePole(tmpl);
    EXPECT_EQ(cells[1], (Rect{8, 8, 30, 31}));
    EXPECT_EQ(cells[11].left, cells[1].left + 30);
    EXPECT_EQ(cells[11].top, cells[1].top);
    EXPECT_EQ(cells[2].top, cells[1].top + 31);
    EXPECT_EQ(cells[100], (Rect{8 + 9 * 30, 8 + 9 * 31, 30, 31}));
    // No two cells overlap and together they cover exactly the 10 x 10 area.
    long area = 0;
    for (int a = 1; a <= 100; ++a) {
        area += static_cast<long>(cells[a].width) * cells[a].height;
        for (int b = a + 1; b <= 100; ++b) {
            // Touching edges count as apart: left + width is the first x past a cell.
            const bool apart = cells[a].left + cells[a].width <= cells[b].left ||
                               cells[b].left + cells[b].width <= cells[a].left ||
                               cells[a].top + cells[a].height <= cells[b].top ||
                               cells[b].top + cells[b].height <= cells[a].top;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
    }
    EXPECT_EQ(area, 300L * 310L);
}

}  // namespace
}  // namespace krb
