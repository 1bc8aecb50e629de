// Giving new balls and dealing a new game: which cells and colours the
// draws turn into, the colour rule around a new ball, the shared retry
// budget, the full board, and the clock seed of every giving.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/board/board_helpers.h"

namespace krb::test {
namespace {

using Balls = std::vector<std::pair<int, int>>;  // cell, colour

void Place(Rig& rig, const Balls& balls) {
    for (auto [cell, code] : balls) rig.game.put(cell, code);
    rig.rec.log.clear();
}

int ScriptLength(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    int n = 0;
    while (in >> word) ++n;
    return n;
}

// One or more calls of GiveShar, each with its own scripted draws. Every
// scripted draw must be used, and no other: a rule that draws once too often
// or too seldom shifts every later draw and lands the balls elsewhere.
struct GivingCase {
    const char* name;
    Balls before;
    std::vector<std::string> calls;
    Balls given;  // the new balls, in the order they appear
};

void PrintTo(const GivingCase& k, std::ostream* os) { *os << k.name; }

class GivingCases : public ::testing::TestWithParam<GivingCase> {};

TEST_P(GivingCases, DrawsBecomeTheseBalls) {
    const GivingCase& k = GetParam();
    Rig rig;
    Place(rig, k.before);
    int scripted = 0;
    for (const std::string& call : k.calls) {
        Script(rig.random, call);
        scripted += ScriptLength(call);
        rig.game.GiveShar();
        EXPECT_TRUE(rig.random.script.empty()) << "draws left unused after call \"" << call << '"';
        EXPECT_EQ(rig.random.draws, scripted) << "after call \"" << call << '"';
    }
    std::vector<Event> puts;
    for (auto [cell, code] : k.given) puts.push_back(CellEv(cell, code));
    EXPECT_EQ(rig.rec.log, puts);
    EXPECT_EQ(rig.game.occupiedCount(), static_cast<int>(k.before.size() + k.given.size()));
    EXPECT_EQ(rig.rec.gameOverStarts, 0);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s + " ";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Board, GivingCases,
    ::testing::Values(
        GivingCase{"NoColourTwiceInARowButTheThirdMayRepeatTheFirst",
                   {},
                   {"c5 k1 c50 k1 k1 k3 c95 k3 k1"},
                   {{5, 1}, {50, 3}, {95, 1}}},
        GivingCase{"OccupiedCellGoesBackToTheLoopTest",
                   {{50, 2}},
                   {"c50 c5 k1 c50 c95 k2 c30 k3"},
                   {{5, 1}, {95, 2}, {30, 3}}},
        GivingCase{"TwelveRefusalsThenTheNeighbourColourIsAllowed",
                   {{1, 2}},
                   {Repeat("c2 k2", 12) + "c2 k2 c50 k2 k3 c80 k1"},
                   {{2, 2}, {50, 3}, {80, 1}}},
        GivingCase{"TheBudgetOfTwelveIsPerCall",
                   {{1, 2}},
                   {Repeat("c2 k2", 12) + "c2 k2 c50 k2 k3 c80 k1", "c12 k2 c12 k5 c65 k1 c95 k4"},
                   {{2, 2}, {50, 3}, {80, 1}, {12, 5}, {65, 1}, {95, 4}}},
        GivingCase{"NeighbourColourCarriesOverWithinACall",
                   {{2, 4}},
                   {"c1 k3 c50 k4 c50 k1 c80 k4 c80 k2"},
                   {{1, 3}, {50, 1}, {80, 2}}},
        GivingCase{"EachCallStartsWithNoNeighbourColour",
                   {{2, 4}},
                   {"c1 k3 c50 k1 c80 k2", "c65 k4 c35 k1 c90 k3"},
                   {{1, 3}, {50, 1}, {80, 2}, {65, 4}, {35, 1}, {90, 3}}},
        GivingCase{"EachCallStartsWithNoPreviousColour",
                   {},
                   {"c5 k1 c50 k2 c95 k3", "c30 k3 c70 k1 c15 k2"},
                   {{5, 1}, {50, 2}, {95, 3}, {30, 3}, {70, 1}, {15, 2}}},
        GivingCase{"LastInspectedBallGivesTheNeighbourColour",
                   {{2, 3}, {23, 5}},
                   {"c1 k5 c1 k3 c50 k1 c80 k2"},
                   {{1, 3}, {50, 1}, {80, 2}}},
        GivingCase{"SameColourAsPreviousRescansTheSameCell",
                   // 95 is drawn once; its second and third colours are
                   // drawn for the same cell without drawing a cell again.
                   {},
                   {"c40 k2 c95 k2 k2 k4 c7 k1"},
                   {{40, 2}, {95, 4}, {7, 1}}}),
    [](const ::testing::TestParamInfo<GivingCase>& info) { return std::string(info.param.name); });

// The cells around a new ball are found by adding offsets to its number,
// so at the top and bottom of a column they reach into the next column.
struct ScanCase {
    int origin;
    int ball;  // the one ball on the board, colour 4
    bool inspected;
};

void PrintTo(const ScanCase& k, std::ostream* os) {
    *os << "cell " << k.origin << ", ball at " << k.ball;
}

class NeighbourScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(NeighbourScan, RefusesTheColourOfAnInspectedCell) {
    const ScanCase& k = GetParam();
    Rig rig;
    Place(rig, {{k.ball, 4}});
    const std::string o = std::to_string(k.origin);
    const std::string script =
        (k.inspected ? "c" + o + " k4 c" + o + " k5" : "c" + o + " k4") + " c50 k1 c80 k2";
    Script(rig.random, script);
    rig.game.GiveShar();
    EXPECT_TRUE(rig.random.script.empty());
    EXPECT_EQ(rig.random.draws, ScriptLength(script));
    EXPECT_EQ(rig.game.colourOf(k.origin), k.inspected ? 5 : 4);
    EXPECT_EQ(rig.game.colourOf(50), 1);
    EXPECT_EQ(rig.game.colourOf(80), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Board, NeighbourScan,
    ::testing::Values(
        // Around cell 1: 2, 10, 11, 12, 19 and 23, nothing else nearby.
        ScanCase{1, 2, true}, ScanCase{1, 10, true}, ScanCase{1, 11, true}, ScanCase{1, 12, true},
        ScanCase{1, 19, true}, ScanCase{1, 23, true}, ScanCase{1, 3, false}, ScanCase{1, 9, false},
        ScanCase{1, 13, false}, ScanCase{1, 20, false}, ScanCase{1, 21, false},
        ScanCase{1, 22, false}, ScanCase{1, 24, false},
        // Around cell 10, the bottom of column 1: 1 and 11 are reached by
        // number although neither touches it on the board.
        ScanCase{10, 1, true}, ScanCase{10, 9, true}, ScanCase{10, 11, true},
        ScanCase{10, 19, true}, ScanCase{10, 20, true}, ScanCase{10, 21, true},
        ScanCase{10, 28, true}, ScanCase{10, 32, true}, ScanCase{10, 2, false},
        ScanCase{10, 8, false}, ScanCase{10, 12, false}, ScanCase{10, 22, false},
        ScanCase{10, 30, false}, ScanCase{10, 31, false},
        // Around cell 25 (column 3, row 5) the far offsets: two columns left
        // and three rows down is cell 8, not 7.
        ScanCase{25, 3, true}, ScanCase{25, 8, true}, ScanCase{25, 43, true},
        ScanCase{25, 47, true}, ScanCase{25, 7, false}, ScanCase{25, 42, false},
        ScanCase{25, 45, false}, ScanCase{25, 5, false},
        // Up to the last cell: every offset that ends at 100 reaches it.
        ScanCase{99, 100, true}, ScanCase{91, 100, true}, ScanCase{90, 100, true},
        ScanCase{89, 100, true}, ScanCase{82, 100, true}, ScanCase{78, 100, true},
        ScanCase{98, 100, false}, ScanCase{88, 100, false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
        return "Cell" + std::to_string(info.param.origin) + "Ball" + std::to_string(info.param.ball);
    });

// How full the board is decides how many balls come, and a full board
// starts the game over at the loop test and again after the sweep.
TEST(Giving, CountOfBallsByHowFullTheBoardIs) {
    struct Case { int free; int given; int starts; };
    const int freeCells[] = {34, 56, 78, 12};
    for (const Case& k : {Case{4, 3, 0}, Case{3, 3, 2}, Case{2, 2, 2}, Case{1, 1, 2}, Case{0, 0, 2}}) {
        Rig rig;
        Rows rows = PatternRows();
        for (int i = 0; i < k.free; ++i) SetCell(rows, freeCells[i], '.');
        rig.board(rows);
        rig.game.GiveShar();

        std::vector<Event> expected;
        for (const Event& e : rig.rec.only(Event::Cell)) {
            EXPECT_NE(e.b, 0) << "the pattern holds no run, so the sweep must not remove anything";
            expected.push_back(e);
        }
        EXPECT_EQ(static_cast<int>(expected.size()), k.given) << "free " << k.free;
        for (int i = 0; i < k.starts; ++i) expected.push_back(GameOverEv());
        EXPECT_EQ(rig.rec.log, expected) << "free " << k.free;
        EXPECT_EQ(rig.game.occupiedCount(), 100 - k.free + k.given);
    }
}

TEST(Giving, FullBoardStartsTheGameOverBeforeTheSweepRemovesARun) {
    // Column 1 holds four balls of colour 5 above the free cell 5; the last
    // of the three new balls completes the run on a board that is full.
    Rig rig;
    Rows rows = PatternRows();
    for (int cell = 1; cell <= 4; ++cell) SetCell(rows, cell, '5');
    for (int cell : {5, 55, 88}) SetCell(rows, cell, '.');
    rig.board(rows);
    rig.game.setScore("40");
    rig.rec.log.clear();
    LeaveMoved(rig);
    Script(rig.random, "c55 k1 c88 k2 c5 k5");

    rig.game.GiveShar();

    std::vector<Event> expected = {CellEv(55, 1), CellEv(88, 2), CellEv(5, 5), GameOverEv()};
    for (const Event& e : RemovalLog({{1, 2, 3, 4, 5}}, 40)) expected.push_back(e);
    EXPECT_EQ(rig.rec.log, expected) << "the second test of the full board finds room again";
    EXPECT_EQ(rig.game.score(), "50");
    EXPECT_EQ(rig.rec.gameOverScores, (std::vector<std::string>{"40"})) << "the score before the sweep's points";
    EXPECT_FALSE(rig.game.moved());
    EXPECT_TRUE(rig.random.script.empty());
}

TEST(Giving, NewBallCompletingARunIsSweptInTheSameCall) {
    Rig rig;
    Place(rig, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {27, 2}});
    LeaveMoved(rig);
    Script(rig.random, "c5 k1 c50 k3 c80 k4");
    rig.game.GiveShar();
    std::vector<Event> expected = {CellEv(5, 1), CellEv(50, 3), CellEv(80, 4)};
    for (const Event& e : RemovalLog({{1, 2, 3, 4, 5}})) expected.push_back(e);
    EXPECT_EQ(rig.rec.log, expected);
    EXPECT_FALSE(rig.game.moved());
}

// Records when the generator is re-seeded, counted in draws taken so far.
class SeedOrderRandom : public ScriptedRandom {
public:
    std::vector<int> drawsAtSeed;
    void reseed(double seed) override {
        drawsAtSeed.push_back(draws);
        ScriptedRandom::reseed(seed);
    }
};

TEST(Giving, ReseedsFromTheClockBeforeDrawingAtEveryCall) {
    Recorder rec;
    SeedOrderRandom random;
    FixedClock clock;
    Game game{GameSeams{&rec, &rec, &rec, &rec, &random, &clock, &rec}};
    game.FillNearOffset();

    clock.now = 100.5;
    Script(random, "c5 k1 c50 k2 c95 k3");
    game.GiveShar();
    clock.now = 3600.125;
    Script(random, "c6 k4 c51 k5 c96 k1");
    game.NewGameCreate();
    clock.now = 86399.75;
    Script(random, "c7 k2 c52 k3 c97 k4");
    game.NewGameClick();

    EXPECT_EQ(random.seeds, (std::vector<double>{100.5, 3600.125, 86399.75}));
    EXPECT_EQ(random.drawsAtSeed, (std::vector<int>{0, 6, 12}));

    // A full board draws nothing but is still seeded.
    Rig full;
    full.board(PatternRows());
    full.clock.now = 7.5;
    full.game.GiveShar();
    EXPECT_EQ(full.random.seeds, (std::vector<double>{7.5}));
    EXPECT_EQ(full.random.draws, 0);
}

TEST(NewGame, EmptiesEveryCellInOrderThenGivesThree) {
    Rig rig;
    rig.board(PatternRows());
    rig.game.setScore("36");
    rig.game.PoleClick(14);  // the ball of cell 14 selected
    rig.rec.log.clear();
    Script(rig.random, "c5 k1 c50 k1 k1 k3 c95 k3 k1");

    rig.game.NewGameCreate();

    std::vector<Event> expected;
    for (int k = 1; k <= 100; ++k) expected.push_back(CellEv(k, 0));
    for (const Event& e : {CellEv(5, 1), CellEv(50, 3), CellEv(95, 1)}) expected.push_back(e);
    EXPECT_EQ(rig.rec.log, expected);
    EXPECT_EQ(rig.game.score(), "36") << "the callers reset the score";
    EXPECT_EQ(rig.game.startPole(), 14) << "the callers forget the selection";
}

TEST(NewGame, AlwaysThreeBallsOnThreeCellsWithoutAColourTwiceInARow) {
    for (unsigned long long seed = 1; seed <= 300; ++seed) {
        Rig rig;
        rig.random.state = seed * 0x9E3779B97F4A7C15ull;
        rig.game.NewGameCreate();
        std::vector<Event> balls;
        for (const Event& e : rig.rec.only(Event::Cell))
            if (e.b != 0) balls.push_back(e);
        ASSERT_EQ(balls.size(), 3u) << "seed " << seed;
        std::set<int> cells = {balls[0].a, balls[1].a, balls[2].a};
        EXPECT_EQ(cells.size(), 3u) << "seed " << seed;
        EXPECT_NE(balls[1].b, balls[0].b) << "seed " << seed;
        EXPECT_NE(balls[2].b, balls[1].b) << "seed " << seed;
        EXPECT_EQ(rig.game.occupiedCount(), 3) << "seed " << seed;
        for (const Event& e : balls) {
            EXPECT_GE(e.b, 1);
            EXPECT_LE(e.b, 5);
        }
    }
}

}  // namespace
}  // namespace krb::test
