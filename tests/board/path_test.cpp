// The travelling ball: which cells it passes, with a pause before and a step
// cue after every step; and what happens when there is no way through.

#include <gtest/gtest.h>

#include "tests/board/board_helpers.h"

namespace krb::test {
namespace {

struct PathCase {
    const char* name;
    Rows board;          // the ball to move is drawn in its cell unless hidden
    int start, target;
    int colour;          // the selected ball's colour
    bool hidden;         // the blink has emptied the start cell
    std::vector<int> path;  // cells from start to target; empty when there is no path
};

void PrintTo(const PathCase& k, std::ostream* os) { *os << k.name; }

class PathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCases, WalksExactlyThesePathCells) {
    const PathCase& k = GetParam();
    Rig rig;
    rig.board(k.board);
    if (k.path.empty()) LeaveMoved(rig);  // the opposite of what must come out
    SelectBall(rig, k.start, k.colour, k.hidden);
    const Rows before = BoardRows(rig.game);

    rig.game.MoveShar(static_cast<std::int16_t>(k.start), static_cast<std::int16_t>(k.target));

    Rows after = before;
    if (k.path.empty()) {
        EXPECT_EQ(rig.rec.log, (std::vector<Event>{CellEv(k.start, k.colour)}))
            << "no path: only the ball is drawn back into its cell";
        EXPECT_FALSE(rig.game.moved());
        SetCell(after, k.start, static_cast<char>('0' + k.colour));
    } else {
        EXPECT_EQ(rig.rec.log, WalkLog(k.path, k.colour));
        EXPECT_TRUE(rig.game.moved());
        SetCell(after, k.start, '.');
        SetCell(after, k.target, static_cast<char>('0' + k.colour));
    }
    EXPECT_EQ(BoardRows(rig.game), after);
}

const Rows kEmpty(10, "..........");

Rows WallInColumnFive() {
    Rows rows = kEmpty;
    for (int r = 0; r < 9; ++r) rows[r][4] = '2';
    return rows;
}

std::vector<int> DetourPath() {
    std::vector<int> path = {1, 11, 21, 31};
    for (int cell = 32; cell <= 40; ++cell) path.push_back(cell);
    for (int cell : {50, 60, 70, 80, 90}) path.push_back(cell);
    for (int cell = 89; cell >= 81; --cell) path.push_back(cell);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Board, PathCases,
    ::testing::Values(
        PathCase{"NextCellBelow", kEmpty, 1, 2, 3, false, {1, 2}},
        PathCase{"NextCellLeft", kEmpty, 55, 45, 4, false, {55, 45}},
        PathCase{"RightRightDownDown", kEmpty, 1, 23, 1, false, {1, 11, 21, 22, 23}},
        PathCase{"BackLeftLeftUpUp", kEmpty, 23, 1, 1, false, {23, 13, 3, 2, 1}},
        PathCase{"AcrossTheWholeBoard", kEmpty, 100, 1, 2, false,
                 {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        PathCase{"DetourThroughTheGapTwentySixSteps", WallInColumnFive(), 1, 81, 5, false,
                 DetourPath()},
        PathCase{"HiddenStartIsStillTheStart", kEmpty, 1, 23, 1, true, {1, 11, 21, 22, 23}},
        PathCase{"BallsOnTheWayForceADetour",
                 {"..........", "..........", "..2.......", "..2......."},
                 13, 33, 3, false, {13, 12, 22, 32, 33}},
        PathCase{"TargetWithNoFreeNeighbour",
                 {"..........", "..........", "..........", "....1.....", "...1.1....",
                  "....1.....", "..........", "..........", "..........", ".........."},
                 1, 45, 2, false, {}},
        PathCase{"BallWalledInByBallsAndTheEdge",
                 {".1........", "1.........", "..........", "..........", "..........",
                  "..........", "..........", "..........", "..........", ".........."},
                 1, 100, 4, false, {}},
        PathCase{"HiddenBallWithNoPathIsDrawnBack",
                 {".1........", "1.........", "..........", "..........", "..........",
                  "..........", "..........", "..........", "..........", ".........."},
                 1, 100, 4, true, {}},
        PathCase{"BoardCutInTwo",
                 {".....3....", ".....3....", ".....3....", ".....3....", ".....3....",
                  ".....3....", ".....3....", ".....3....", ".....3....", ".....3...."},
                 1, 100, 2, false, {}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(Path, TwentySixStepsForTheDetour) {
    // The count the player sees: one pause and one cue per step.
    Rig rig;
    rig.board(WallInColumnFive());
    SelectBall(rig, 1, 5);
    rig.game.MoveShar(1, 81);
    EXPECT_EQ(rig.rec.count(Event::Pause), 26);
    EXPECT_EQ(rig.rec.count(Event::Cue), 26);
}

TEST(Path, DrawsTheSelectedColourNotTheStartCell) {
    // The start cell may show anything while the ball blinks; every step
    // draws the colour that was kept when the ball was selected.
    Rig rig;
    rig.board(kEmpty);
    SelectBall(rig, 1, 4, true);
    rig.game.put(1, 2);
    rig.rec.log.clear();
    rig.game.MoveShar(1, 21);
    EXPECT_EQ(rig.rec.log, WalkLog({1, 11, 21}, 4));
}

}  // namespace
}  // namespace krb::test
