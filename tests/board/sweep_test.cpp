// The line sweep: which runs vanish, in what order, with which pauses, cues
// and score steps; and how a score text that is not a number is read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/board/board_helpers.h"
#include "board/score.h"

namespace krb::test {
namespace {

// Checks what one sweep does to a laid-out board, and how score texts are read, added to and
// compared. A SweepCase holds a board and its expected runs; the parameterized test lays the board
// on a Rig, calls DelShar and compares the recorded events, the remaining cells, the score and the
// Moved flag with what those runs predict. Cells are numbered down the columns from 1, so row 4 of
// column 3 is cell 24. The ScoreText tests call ScoreValue, AddPoints and CompareScores directly,
// and two of them also run a sweep to show the same rules reaching the game's score.
struct SweepCase {
    const char* name;
    Rows board;
    // An empty list means that nothing may vanish. No cell may stand in two runs, because the test
    // counts two points for every cell listed.
    std::vector<std::vector<int>> runs;  // cells in the order they must vanish, run by run
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SweepCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SweepCase& k, std::ostream* os) { *os << k.name; }

class SweepCases : public ::testing::TestWithParam<SweepCase> {};

// The expected board, score and flag are all worked out from the run list, so a new case needs
// only a board and its runs. A run of six and a run of five, for example, predict 11 emptied cells
// and a score of 22.
TEST_P(SweepCases, RemovesRunsInOrderWithPausesCueAndScore) {
    const SweepCase& k = GetParam();
    Rig rig;
    rig.board(k.board);
    // Moved has to be true before the sweep, or a flag cleared by a removal could not be told from
    // one that was never set.
    LeaveMoved(rig);

    rig.game.DelShar();

    // Nothing clears the log after the setup, so the setup must leave it empty. The whole sequence
    // is compared: one extra pause, or two cells swapped within a run, fails the case.
    EXPECT_EQ(rig.rec.log, RemovalLog(k.runs));
    // A case may leave out the empty rows at the bottom; Padded fills them in, so that the result
    // can be compared with the full board.
    Rows after = Padded(k.board);
    int removed = 0;
    for (const auto& run : k.runs)
        for (int cell : run) {
            // Only listed cells are blanked, so a ball that should have stayed is caught too. In
            // CrossSharingTheMiddleScoresOnlyTheColumn the row must keep its balls at 25, 35, 55
            // and 65.
            SetCell(after, cell, '.');
            ++removed;
        }
    EXPECT_EQ(BoardRows(rig.game), after);
    EXPECT_EQ(rig.game.score(), std::to_string(2 * removed));
    EXPECT_EQ(rig.game.moved(), k.runs.empty()) << "a removal clears Moved, nothing else touches it";
}

// Together the cases fix four passes: columns, rows, diagonals down to the right, then diagonals
// up to the right. A ball taken by one pass is gone for the next. With the row of seven in cells
// 18 to 78, the column takes 28; 18 is left alone, and 38 to 78 still make five and go. In the
// cross the column takes 45, which leaves the row two pairs, too short to vanish. A run longer
// than five goes as a single run.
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
        // Parallel runs show the order of the start positions in each pass:
        // a row pass that went down the columns first, or a diagonal pass
        // that went along the rows first, would take them the other way.
        SweepCase{"RowRunsTheUpperRowFirstWhereverItStarts",
                  {"..........", ".....11111", "..........", "22222....."},
                  {{52, 62, 72, 82, 92}, {4, 14, 24, 34, 44}}},
        SweepCase{"TwoRunsInOneRowLeftFirst",
                  {"..........", "..........", "1111122222"},
                  {{3, 13, 23, 33, 43}, {53, 63, 73, 83, 93}}},
        SweepCase{"DownRightRunsTheLeftColumnFirstWhateverItsRow",
                  {".4........", "..4.......", "...4......", "....4.....", "3....4....", ".3........",
                   "..3.......", "...3......", "....3....."},
                  {{5, 16, 27, 38, 49}, {11, 22, 33, 44, 55}}},
        SweepCase{"UpRightRunsTheLeftColumnFirstWhateverItsRow",
                  {"..........", "....1.....", "...1......", "..1.......", ".1........", "1....5....",
                   "....5.....", "...5......", "..5.......", ".5........"},
                  {{6, 15, 24, 33, 42}, {20, 29, 38, 47, 56}}},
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

// Five balls at two points each lift 124 to 134. Starting from a score other than 0 shows that the
// sweep adds to the text already there instead of writing its own count.
TEST(Sweep, AddsToTheScoreAlreadyShown) {
    Rig rig;
    rig.board({"..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "..........", "33333....."});
    rig.game.setScore("124");
    // Laying the board and setting the score are setup; from here on the log may hold nothing but
    // the sweep's events.
    rig.rec.log.clear();
    rig.game.DelShar();
    // The second argument is the score before the removal, so the expected score steps count up
    // from 124 and not from 0.
    EXPECT_EQ(rig.rec.log, RemovalLog({{10, 20, 30, 40, 50}}, 124));
    EXPECT_EQ(rig.game.score(), "134");
}

TEST(Sweep, ReadsTheBoardEvenWhenTheWorkingCopyIsStale) {
    // The working copy is refilled from the cells at every sweep: what an
    // earlier sweep left in it must neither invent nor hide a run.
    Rig rig;
    // Four balls are one short of a run, so the sweep that follows removes nothing and the balls
    // are still there to be copied.
    rig.board({"1", "1", "1", "1"});
    rig.game.DelShar();  // the copy holds the four balls of column 1
    // The cells change only after the copy was taken. If the next sweep used the old copy for
    // cells 1 to 4 together with the new ball in 5, it would see five in a column that the board
    // does not have.
    for (int k = 1; k <= 4; ++k) rig.game.empty(k);
    rig.game.put(5, 1);
    rig.rec.log.clear();
    rig.game.DelShar();
    EXPECT_TRUE(rig.rec.log.empty()) << "the four balls gone from the board make no run with the fifth";

    // Now the opposite error: the sweep before this saw cells 1 to 4 empty, and a sweep that
    // trusted that copy would miss the real run in 1 to 5.
    for (int k = 1; k <= 4; ++k) rig.game.put(k, 1);  // the copy holds empty cells there
    rig.rec.log.clear();
    rig.game.DelShar();
    EXPECT_EQ(rig.rec.log, RemovalLog({{1, 2, 3, 4, 5}}));
}

// How a score text reads as a number: the number at its start, however
// long, blanks anywhere ignored, anything else worth 0.
TEST(ScoreText, ValueOfAnyText) {
    // A text too large for a double must read as infinity with its sign and must not throw; a text
    // too small for one, such as 1e-400, reads as 0.
    const double inf = std::numeric_limits<double>::infinity();
    const std::string zeros70 = std::string(69, '0') + "5";
    const std::string digits40(40, '9');
    struct Case { std::string text; double value; };
    // Reading stops at the first character that cannot continue the number: "1,5" gives 1, and
    // "1e+" gives 1 because an exponent without digits is dropped. The letter D marks an exponent
    // as E does. Exponents count up to 4096, so "1e4096" is infinite as a double, while "1e4097"
    // makes the whole text worth 0.
    for (const Case& k : {Case{"0", 0}, Case{"42", 42}, Case{"abc", 0}, Case{"12abc", 12},
                          Case{" 1 2", 12}, Case{"", 0}, Case{"   ", 0}, Case{"-4", -4},
                          Case{"+7", 7}, Case{"1e3", 1000}, Case{"1D3", 1000}, Case{"2.5", 2.5},
                          Case{"1,5", 1}, Case{"e5", 0}, Case{"1e", 1}, Case{"1e+", 1}, Case{".", 0},
                          Case{"-", 0}, Case{".5", 0.5}, Case{"5.", 5}, Case{"\t3\n4", 34},
                          Case{"99999999999999999999", 1e20}, Case{zeros70, 5}, Case{digits40, 1e40},
                          Case{"1e400", inf}, Case{"-1e400", -inf}, Case{std::string(400, '7'), inf},
                          Case{"1e-400", 0}, Case{"1e4096", inf}, Case{"1e4097", 0},
                          Case{"1e99999999999999999999", 0}, Case{"nan", 0}, Case{"inf", 0}}) {
        // No case expects -1, so if the call throws and assigns nothing, the comparison below
        // fails as well.
        double value = -1;
        EXPECT_NO_THROW(value = ScoreValue(k.text)) << '"' << k.text << '"';
        EXPECT_EQ(value, k.value) << '"' << k.text << '"';
    }
}

// The sum is worked out on decimal digits, not through a double, which could not hold
// 99999999999999999999 + 10 = 100000000000000000009 exactly. The result is written in plain form:
// no exponent, no leading zeros, no zeros at the end of a fraction. So "25e-1" is 2.5 and gives
// "12.5", and "007" gives "17".
TEST(ScoreText, AddingPointsToAnyText) {
    const std::string digits40 = "1234567890123456789012345678901234567890";
    struct Case { std::string text; std::string sum; };
    for (const Case& k : {Case{"0", "10"}, Case{"134", "144"}, Case{"abc", "10"},
                          Case{"12abc", "22"}, Case{" 1 2", "22"}, Case{"", "10"},
                          Case{"-4", "6"}, Case{"-14", "-4"}, Case{"-10", "0"}, Case{"1e3", "1010"},
                          Case{"2.5", "12.5"}, Case{"2.50", "12.5"}, Case{"-2.5", "7.5"},
                          Case{"-12.25", "-2.25"}, Case{"-10.5", "-0.5"}, Case{"1.5e1", "25"},
                          Case{"25e-1", "12.5"}, Case{"007", "17"},
                          // The whole number, however long, in plain digits.
                          Case{std::string(69, '0') + "5", "15"},
                          Case{"99999999999999999999", "100000000000000000009"},
                          Case{"99999999999999999990", "100000000000000000000"},
                          Case{digits40, "1234567890123456789012345678901234567900"},
                          Case{"-" + digits40, "-1234567890123456789012345678901234567880"},
                          Case{"1e30", "1000000000000000000000000000010"},
                          Case{"1e-5", "10.00001"},
                          // An exponent past the bound asks for more digits than any score.
                          Case{"1e5000", "10"}}) {
        std::string sum;
        EXPECT_NO_THROW(sum = AddPoints(k.text, 10)) << '"' << k.text << '"';
        EXPECT_EQ(sum, k.sum) << '"' << k.text << '"';
    }
    // A fraction below zero crosses zero digit by digit.
    EXPECT_EQ(AddPoints("-0.25", 2), "1.75");
    // The borrow has to run through the zeros of the fraction: 2 - 1.005 = 0.995, with a zero kept
    // before the point.
    EXPECT_EQ(AddPoints("-1.005", 2), "0.995");
    EXPECT_EQ(AddPoints("-.5", 2), "1.5");
}

// A score never grows longer than the game's files carry: a sum that would
// not fit leaves the score as it was, and one that fits is taken whole.
TEST(ScoreText, TheSumStaysWithinTheLongestScore) {
    // The lengths in the cases below are built around this bound, so they have to be worked out
    // again if it changes.
    ASSERT_EQ(kLongestScore, 1023u);
    const std::string nines1022(1022, '9');
    const std::string nines1023(1023, '9');
    struct Case { std::string text; int points; std::string sum; };
    // The bound counts characters, the point included: 10 + 1e-1020 is "10." followed by 1,020
    // decimals, 1,023 in all, and is taken. One more decimal would make 1,024, so "1e-1021" stays.
    // A refused sum returns the text exactly as it was written: "1e1023" is not spelled out in
    // digits.
    for (const Case& k : {Case{nines1022, 2, "1" + std::string(1021, '0') + "1"},  // 1,023 digits: fits
                          Case{nines1023, 2, nines1023},                             // 1,024 would not
                          Case{"1e1022", 10, "1" + std::string(1020, '0') + "10"},  // 1,023 digits
                          Case{"1e1023", 10, "1e1023"},
                          Case{"1e1100", 10, "1e1100"},
                          Case{"1e4096", 2, "1e4096"},
                          Case{"-" + std::string(1022, '9'), 2, "-" + std::string(1021, '9') + "7"},
                          Case{"1e-1020", 10, "10." + std::string(1019, '0') + "1"},
                          Case{"1e-1021", 10, "1e-1021"},
                          // An exponent past the bound reads as 0, as everywhere.
                          Case{"1e4097", 2, "2"}}) {
        const std::string sum = AddPoints(k.text, k.points);
        EXPECT_EQ(sum, k.sum) << '"' << k.text.substr(0, 20) << "...\" (" << k.text.size() << " bytes)";
        EXPECT_LE(sum.size(), kLongestScore);
    }
    // What a turn adds to a score at the bound: the removal goes on, the
    // score stands.
    Rig rig;
    rig.board({"55555"});
    rig.game.setScore(nines1023);
    rig.game.DelShar();
    EXPECT_EQ(rig.game.score(), nines1023);
    // The emptied cell proves that the sweep did remove the run, so the unchanged score comes from
    // the bound and not from a sweep that did nothing.
    EXPECT_TRUE(rig.game.isEmpty(1));
}

// The order of scores in the records table: their exact numbers, by the
// same reading as the score, however many digits they have.
TEST(ScoreText, ScoresCompareExactly) {
    const std::string long40(40, '7');
    struct Case { std::string a; std::string b; int order; };
    // The first pair differs by 1 in the twentieth digit, where both would round to nearly the
    // same double. Different spellings of one value must compare equal, as "0.50" and ".5" do, and
    // numbers too long for a score are still told apart: 1e4096 is above 1e4095.
    for (const Case& k : {Case{"12345678901234567889", "12345678901234567890", -1},
                          Case{"12345678901234567890", "12345678901234567890", 0},
                          Case{"10", "9", 1}, Case{"0", "-0", 0}, Case{"0.0", "", 0},
                          Case{"abc", "0", 0}, Case{"-1", "0", -1}, Case{"-2", "-1", -1},
                          Case{"-1.5", "-1.25", -1}, Case{"0.5", "0.25", 1}, Case{"0.50", ".5", 0},
                          Case{"1e3", "1000", 0}, Case{"1 000", "1000", 0}, Case{"12abc", "12", 0},
                          Case{long40, long40 + ".0000000000000000001", -1},
                          Case{"1" + std::string(1000, '0') + "1", "1" + std::string(1000, '0'), 1},
                          Case{"1e4096", "1e4095", 1}, Case{"1e4096", std::string(1023, '9'), 1},
                          Case{"-1e4096", "-1e4095", -1},
                          // One rule for exponents: past ±4096 the text is worth 0.
                          Case{"1e4097", "0", 0}, Case{"1e4097", "1", -1}, Case{"1e-4097", "0", 0},
                          Case{"1e-4096", "0", 1}}) {
        // Only the sign of the result counts, so it is folded to -1, 0 or 1 before the comparison.
        EXPECT_EQ(CompareScores(k.a, k.b) < 0 ? -1 : CompareScores(k.a, k.b) > 0 ? 1 : 0, k.order)
            << '"' << k.a.substr(0, 30) << "\" against \"" << k.b.substr(0, 30) << '"';
        // Swapping the arguments must turn the sign round, and equal scores must stay equal; an
        // order without this could not be used for sorting.
        EXPECT_EQ(CompareScores(k.b, k.a) < 0 ? -1 : CompareScores(k.b, k.a) > 0 ? 1 : 0, -k.order)
            << '"' << k.b.substr(0, 30) << "\" against \"" << k.a.substr(0, 30) << '"';
    }
}

// The sweep must reach the same sums as AddPoints does for these texts with 10 points, since five
// balls bring ten. No odd text may make it throw in the middle of a removal.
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
