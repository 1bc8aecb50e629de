// The line sweep: which runs vanish, in what order, with which pauses, cues
// and score steps; and how a score text that is not a number is read.

#include <gtest/gtest.h>

#include <cmath>

#include "board_helpers.h"
#include "score.h"

namespace krb::test {
namespace {

struct SweepCase {
    const char* name;
    Rows board;
    std::vector<std::vector<int>> runs;  // cells in the order they must vanish, run by run
};

void PrintTo(const SweepCase& k, std::ostream* os) { *os << k.name; }

class SweepCases : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepCases, RemovesRunsInOrderWithPausesCueAndScore) {
    const SweepCase& k = GetParam();
    Rig rig;
    rig.board(k.board);
    rig.game.Moved = true;

    rig.game.DelShar();

    EXPECT_EQ(rig.rec.log, RemovalLog(k.runs));
    Rows after = Padded(k.board);
    int removed = 0;
    for (const auto& run : k.runs)
        for (int cell : run) {
            SetCell(after, cell, '.');
            ++removed;
        }
    EXPECT_EQ(BoardRows(rig.game), after);
    EXPECT_EQ(rig.game.score(), std::to_string(2 * removed));
    EXPECT_EQ(rig.game.Moved, k.runs.empty()) << "a removal clears Moved, nothing else touches it";
}

INSTANTIATE_TEST_SUITE_P(
    Board, SweepCases,
    ::testing::Values(
        SweepCase{"FourInAColumnStay",
                  {"..........", "..1.......", "..1.......", "..1.......", "..1......."},
                  {}},
        SweepCase{"FiveBrokenByAnotherColourStay",
                  {"..........", "..........", "..........", "1112111...", "..........",
                   "..........", "..........", "..........", "..........", "2222.2222."},
                  {}},
        SweepCase{"FiveInColumnThreeTopToBottom",
                  {"..........", "..........", "..3.......", "..3.......", "..3.......",
                   "..3.......", "..3.......", "..........", "..........", ".........."},
                  {{23, 24, 25, 26, 27}}},
        SweepCase{"WholeRowLeftToRight",
                  {"..........", "..........", "..........", "4444444444"},
                  {{4, 14, 24, 34, 44, 54, 64, 74, 84, 94}}},
        SweepCase{"LongUpRightDiagonalFromTheLowerLeft",
                  {".........5", "........5.", ".......5..", "......5...", ".....5....",
                   "....5.....", "...5......", "..5.......", ".5........", "5........."},
                  {{10, 19, 28, 37, 46, 55, 64, 73, 82, 91}}},
        SweepCase{"LongDownRightDiagonalFromTheUpperLeft",
                  {"2.........", ".2........", "..2.......", "...2......", "....2.....",
                   ".....2....", "......2...", ".......2..", "........2.", ".........2"},
                  {{1, 12, 23, 34, 45, 56, 67, 78, 89, 100}}},
        SweepCase{"DownRightFromColumnSixEndsAtTheEdge",
                  {".....1....", "......1...", ".......1..", "........1.", ".........1"},
                  {{51, 62, 73, 84, 95}}},
        SweepCase{"ShortUpRightFromTheLowerLeftEnd",
                  {"..........", "..........", "..........", "..........", ".....3....",
                   "....3.....", "...3......", "..3.......", ".3........", ".........."},
                  {{19, 28, 37, 46, 55}}},
        SweepCase{"ColumnOfSixBeforeRowOfFive",
                  {"..........", "2.........", "2.........", "2.........", "2.........",
                   "2.........", "2.........", "..........", "....44444.", ".........."},
                  {{2, 3, 4, 5, 6, 7}, {49, 59, 69, 79, 89}}},
        SweepCase{"TwoRunsInOneColumnTopFirst",
                  {"1.........", "1.........", "1.........", "1.........", "1.........",
                   "2.........", "2.........", "2.........", "2.........", "2........."},
                  {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
        SweepCase{"RowPassBeforeDiagonalPass",
                  {"3.........", ".3........", "..3.......", "...3......", "....3.....",
                   "..........", "..........", "..........", "..........", ".....11111"},
                  {{60, 70, 80, 90, 100}, {1, 12, 23, 34, 45}}},
        SweepCase{"UpRightRunsStartingInOneColumnLowerFirst",
                  {"....2.....", "...2......", "..2.......", ".2........", "2...1.....",
                   "...1......", "..1.......", ".1........", "1.........", ".........."},
                  {{9, 18, 27, 36, 45}, {5, 14, 23, 32, 41}}},
        SweepCase{"DownRightRunsStartingInOneColumnUpperFirst",
                  {"3.........", ".3........", "..3.......", "...3......", "4...3.....",
                   ".4........", "..4.......", "...4......", "....4.....", ".........."},
                  {{1, 12, 23, 34, 45}, {5, 16, 27, 38, 49}}},
        SweepCase{"CrossSharingTheMiddleScoresOnlyTheColumn",
                  {"..........", "..........", "....5.....", "....5.....", "..55555...",
                   "....5.....", "....5....."},
                  {{43, 44, 45, 46, 47}}},
        SweepCase{"RowOfSevenLosesItsFirstBallToTheColumn",
                  {"..........", "..........", "..........", "..2.......", "..2.......",
                   "..2.......", "..2.......", ".2222222..", "..........", ".........."},
                  {{24, 25, 26, 27, 28}, {38, 48, 58, 68, 78}}},
        SweepCase{"CrossOfDiagonalsGoesDownRightFirst",
                  {"4...4.....", ".4.4......", "..4.......", ".4.4......", "4...4....."},
                  {{1, 12, 23, 34, 45}}},
        SweepCase{"RunEndingInTheCorner",
                  {"..........", "..........", "..........", "..........", "..........",
                   ".........1", ".........1", ".........1", ".........1", ".........1"},
                  {{96, 97, 98, 99, 100}}}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST(Sweep, AddsToTheScoreAlreadyShown) {
    Rig rig;
    rig.board({"..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "..........", "33333....."});
    rig.game.setScore("124");
    rig.rec.log.clear();
    rig.game.DelShar();
    EXPECT_EQ(rig.rec.log, RemovalLog({{10, 20, 30, 40, 50}}, 124));
    EXPECT_EQ(rig.game.score(), "134");
}

TEST(Sweep, ReadsTheBoardEvenWhenTheWorkingCopyIsStale) {
    // The working copy is refilled from the cells at every sweep: stale
    // values left in it must neither invent nor hide a run.
    Rig rig;
    rig.board({"1", "1", "1", "1"});
    for (auto& col : rig.game.PoleColor) col.fill(2);
    rig.game.DelShar();
    EXPECT_TRUE(rig.rec.log.empty());

    rig.game.put(5, 1);
    for (auto& col : rig.game.PoleColor) col.fill(0);
    rig.rec.log.clear();
    rig.game.DelShar();
    EXPECT_EQ(rig.rec.log, RemovalLog({{1, 2, 3, 4, 5}}));
}

// How a score text reads as a number: the number at its start, blanks
// anywhere ignored, anything else worth 0.
TEST(ScoreText, ValueOfAnyText) {
    struct Case { const char* text; double value; };
    for (const Case& k : {Case{"0", 0}, Case{"42", 42}, Case{"abc", 0}, Case{"12abc", 12},
                          Case{" 1 2", 12}, Case{"", 0}, Case{"   ", 0}, Case{"-4", -4},
                          Case{"+7", 7}, Case{"1e3", 1000}, Case{"2.5", 2.5}, Case{"1,5", 1},
                          Case{"e5", 0}, Case{"1e", 1}, Case{".", 0}, Case{"-", 0},
                          Case{"\t3\n4", 34}, Case{"99999999999999999999", 1e20},
                          Case{"1e400", 0}, Case{"nan", 0}, Case{"inf", 0}}) {
        double value = -1;
        EXPECT_NO_THROW(value = ScoreValue(k.text)) << '"' << k.text << '"';
        EXPECT_EQ(value, k.value) << '"' << k.text << '"';
    }
}

TEST(ScoreText, AddingPointsToAnyText) {
    struct Case { const char* text; const char* sum; };
    for (const Case& k : {Case{"0", "10"}, Case{"134", "144"}, Case{"abc", "10"},
                          Case{"12abc", "22"}, Case{" 1 2", "22"}, Case{"", "10"},
                          Case{"-4", "6"}, Case{"1e3", "1010"}, Case{"2.5", "12.5"}}) {
        std::string sum;
        EXPECT_NO_THROW(sum = AddPoints(k.text, 10)) << '"' << k.text << '"';
        EXPECT_EQ(sum, k.sum) << '"' << k.text << '"';
    }
    // Too large to hold exactly: the sum is still a text that reads back as
    // the same number, not garbage and not an exception.
    std::string big;
    EXPECT_NO_THROW(big = AddPoints("99999999999999999999", 10));
    EXPECT_EQ(ScoreValue(big), 1e20 + 10) << big;
    // A very long text does not read past what any score could need.
    EXPECT_NO_THROW(big = AddPoints(std::string(5000, '9'), 2));
    EXPECT_TRUE(std::isfinite(ScoreValue(big))) << big;
}

TEST(ScoreText, SweepScoresFromTextThatIsNotANumber) {
    struct Case { const char* before; const char* after; };
    for (const Case& k : {Case{"abc", "10"}, Case{"12abc", "22"}, Case{" 1 2", "22"},
                          Case{"", "10"}, Case{"-4", "6"}}) {
        Rig rig;
        rig.board({"55555"});
        rig.game.setScore(k.before);
        EXPECT_NO_THROW(rig.game.DelShar()) << '"' << k.before << '"';
        EXPECT_EQ(rig.game.score(), k.after) << '"' << k.before << '"';
    }
}

}  // namespace
}  // namespace krb::test
