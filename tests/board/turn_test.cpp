// The player's side of the board: what each click does, the blink, the
// order of everything in a whole turn, and a new game mid-blink.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "tests/board/board_helpers.h"

namespace krb::test {
namespace {

// Drives the game by clicks and timer ticks and compares the events it reports, in order, with
// lists put together from walks, timer switches, removals and single cells. What a click does
// depends on the selection and on what the clicked cell shows, and the cell of a ball hidden by
// the blink shows as empty. Tests that look at one step clear the log just before it. Giving new
// balls reseeds the generator, so an empty list of seeds proves that no balls were given. Later
// tests cover a new game, a full board, reports of the selection, stopping the blink and loading a
// position.
std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
    std::vector<Event> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Balls at 34 (colour 2) and 56 (colour 4), and a run of five in row 10
// that only a sweep would take away: it shows whether a click swept.
const Rows kClickBoard = {"..........", "..........", "..........", "...2......", "..........",
                          ".....4....", "..........", "..........", "..........", "11111....."};
// These are the cells of the five balls in the last row of kClickBoard; the two have to change
// together.
const std::vector<int> kRowTenRun = {10, 20, 30, 40, 50};

// The first fields set the state before the click, the others say what must hold after it. The log
// lists only what the click itself causes. A hidden phase needs a selected ball, so cases with
// selected 0 leave hidden false.
struct ClickCase {
    const char* name;
    int selected;  // 0: nothing selected before the click
    bool hidden;   // the blink has hidden the selected ball
    int click;
    std::vector<Event> log;
    int startAfter, colourAfter;
    bool timerAfter;
};

void PrintTo(const ClickCase& k, std::ostream* os) { *os << k.name; }

class ClickCases : public ::testing::TestWithParam<ClickCase> {};

// The state is reached through real clicks and ticks, then the log is cleared and one click is
// made. Whether the row of five vanishes tells a click that ended in a sweep from one that only
// changed the selection.
TEST_P(ClickCases, ActsByWhatTheCellShows) {
    const ClickCase& k = GetParam();
    Rig rig;
    rig.board(kClickBoard);
    if (k.selected != 0) rig.game.PoleClick(k.selected);
    if (k.hidden) rig.game.Timer1Tick();
    if (k.selected == 0) {
        // Idle in any phase: the blink hid a ball that was then let go.
        rig.game.PoleClick(34);
        // This tick empties cell 34 and sets the hidden phase. AllNull then forgets the selection
        // but leaves the cell, the phase and the timer as they are, so the ball is put back and
        // the recorded timer is switched off by hand.
        rig.game.Timer1Tick();
        rig.game.AllNull();
        rig.game.put(34, 2);
        rig.rec.timerOn = false;
    }
    // Cases with nothing selected also start in the hidden phase, so that the check for the shown
    // phase after the click means something for them too.
    ASSERT_EQ(rig.game.blinkOff(), k.hidden || k.selected == 0);
    rig.rec.log.clear();

    rig.game.PoleClick(k.click);

    EXPECT_EQ(rig.rec.log, k.log);
    EXPECT_EQ(rig.game.startPole(), k.startAfter);
    EXPECT_EQ(rig.game.colorOfShar(), k.colourAfter);
    EXPECT_EQ(rig.game.endPole(), 0);
    EXPECT_FALSE(rig.game.blinkOff()) << "every click starts in the shown phase";
    EXPECT_EQ(rig.rec.timerOn, k.timerAfter);
    // A giving would have reseeded the generator. Even the clicks that move a ball give none here,
    // because their sweep removes the row of five and that clears Moved.
    EXPECT_TRUE(rig.random.seeds.empty()) << "no click here may give balls";
}

// A click on cell 34 shows the rule. While the ball is shown, the click lets it go and nothing is
// swept. While it is hidden, the cell is empty and so counts as the target of a move: the ball is
// dropped where it was and the sweep runs. The walk to 77 goes along row 4 to cell 74 and then
// down to 77, and its events are the same whether the ball was shown or hidden at the click.
INSTANTIATE_TEST_SUITE_P(
    Board, ClickCases,
    ::testing::Values(
        ClickCase{"A_FreeCellWithNothingSelected", 0, false, 77, {}, 0, 0, false},
        ClickCase{"B_BallSelectedAndBlinking", 0, false, 34, {TimerEv(true)}, 34, 2, true},
        ClickCase{"D1_SelectedBallClickedWhileShown", 34, false, 34,
                  {CellEv(34, 2), TimerEv(false)}, 0, 0, false},
        ClickCase{"D2_AnotherBallWhileShown", 34, false, 56, {CellEv(34, 2), TimerEv(true)}, 56, 4,
                  true},
        ClickCase{"D2_AnotherBallWhileHidden", 34, true, 56, {CellEv(34, 2), TimerEv(true)}, 56, 4,
                  true},
        ClickCase{"C_HiddenBallsOwnCellDropsItAndSweeps", 34, true, 34,
                  Join({{CellEv(34, 2), TimerEv(false)}, RemovalLog({kRowTenRun})}), 0, 0, false},
        ClickCase{"C_FreeCellMovesThenSweeps", 34, false, 77,
                  Join({WalkLog({34, 44, 54, 64, 74, 75, 76, 77}, 2), {TimerEv(false)},
                        RemovalLog({kRowTenRun})}),
                  0, 0, false},
        ClickCase{"C_FreeCellWhileHidden", 34, true, 77,
                  Join({WalkLog({34, 44, 54, 64, 74, 75, 76, 77}, 2), {TimerEv(false)},
                        RemovalLog({kRowTenRun})}),
                  0, 0, false}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// An even number of earlier ticks leaves the ball shown, so the next tick hides it; an odd number
// leaves it hidden, so the next tick shows it with a cue. The selection stays through both.
TEST(Blink, TickByPhase) {
    struct Case { const char* name; int selected; int ticksBefore; std::vector<Event> log; bool offAfter; };
    for (const Case& k : {Case{"idle", 0, 0, {}, false},
                          Case{"shown hides", 34, 0, {CellEv(34, 0)}, true},
                          Case{"hidden shows with a cue", 34, 1, {CellEv(34, 2), StepCueEv()}, false},
                          Case{"a blink is two ticks", 34, 2, {CellEv(34, 0)}, true}}) {
        Rig rig;
        rig.board(kClickBoard);
        if (k.selected != 0) rig.game.PoleClick(k.selected);
        for (int i = 0; i < k.ticksBefore; ++i) rig.game.Timer1Tick();
        rig.rec.log.clear();
        rig.game.Timer1Tick();
        EXPECT_EQ(rig.rec.log, k.log) << k.name;
        EXPECT_EQ(rig.game.blinkOff(), k.offAfter) << k.name;
        EXPECT_EQ(rig.game.startPole(), k.selected) << k.name;
    }
}

// The ticks are called directly, though the timer is off by then. A cell number or colour left
// over from the deselected ball would show up as an event or a changed cell.
TEST(Blink, IdleTickTouchesNothingEvenAfterATurn) {
    Rig rig;
    rig.board(kClickBoard);
    rig.game.PoleClick(56);
    rig.game.PoleClick(56);  // deselected
    rig.rec.log.clear();
    const Rows before = BoardRows(rig.game);
    for (int i = 0; i < 3; ++i) rig.game.Timer1Tick();
    EXPECT_TRUE(rig.rec.log.empty());
    EXPECT_EQ(BoardRows(rig.game), before);
}

// The log is not cleared after the selection, so it covers the turn from the first click to the
// last new ball: timer on, ball hidden, walk, timer off, three balls. The timer stops only after
// the walk, and the balls come after that.
TEST(Turn, WholeTurnInOrder) {
    Rig rig;
    rig.board({"3"});
    // Each pair names a cell and a colour: "c60 k1" puts colour 1 in cell 60, which is the first
    // new ball in the expected log.
    Script(rig.random, "c60 k1 c70 k2 c80 k4");

    rig.game.PoleClick(1);
    rig.game.Timer1Tick();
    rig.game.PoleClick(23);

    const std::vector<Event> expected =
        Join({{TimerEv(true), CellEv(1, 0)}, WalkLog({1, 11, 21, 22, 23}, 3), {TimerEv(false)},
              {CellEv(60, 1), CellEv(70, 2), CellEv(80, 4)}});
    EXPECT_EQ(rig.rec.log, expected);
    EXPECT_EQ(rig.random.seeds.size(), 1u);
    // An empty script shows that the giving took all the scripted draws.
    EXPECT_TRUE(rig.random.script.empty());
    EXPECT_EQ(rig.game.startPole(), 0);
    EXPECT_EQ(rig.game.endPole(), 0);
    EXPECT_EQ(rig.game.colorOfShar(), 0);
    // No run vanished, so Moved is still set when the turn is over. The next move has to settle
    // the flag for itself and cannot rely on finding it false.
    EXPECT_TRUE(rig.game.moved());
}

// The balls at 10, 20, 30 and 40 lack only cell 50, which the ball from 59 reaches by way of 49.
// The removal brings 10 points and clears Moved, and that is what holds back the new balls.
TEST(Turn, MoveThatCompletesARunGivesNoBalls) {
    Rig rig;
    rig.board({"..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", ".....1....", "1111......"});
    rig.game.PoleClick(59);
    rig.rec.log.clear();
    rig.game.PoleClick(50);
    EXPECT_EQ(rig.rec.log,
              Join({WalkLog({59, 49, 50}, 1), {TimerEv(false)}, RemovalLog({kRowTenRun})}));
    EXPECT_EQ(rig.game.score(), "10");
    EXPECT_FALSE(rig.game.moved());
    EXPECT_TRUE(rig.random.seeds.empty());
    // Neither a reseed nor a single draw may happen, so a turn that scores leaves the generator
    // untouched.
    EXPECT_EQ(rig.random.draws, 0);
}

// The ball in cell 1 is shut in by the balls at 11 and 2, so cell 100 is out of reach. The click
// still ends the selection, and the ball's colour is written back in both phases; without that a
// hidden ball would be lost from the board.
TEST(Turn, MoveWithoutAPathGivesNoBallsAndShowsTheBall) {
    for (bool hidden : {false, true}) {
        Rig rig;
        rig.board({"32........", "4........."});
        rig.game.PoleClick(1);
        if (hidden) rig.game.Timer1Tick();
        rig.rec.log.clear();
        rig.game.PoleClick(100);
        // The extra parentheses are needed: the macro would otherwise split its argument at the
        // comma inside the braces.
        EXPECT_EQ(rig.rec.log, (std::vector<Event>{CellEv(1, 3), TimerEv(false)})) << hidden;
        EXPECT_EQ(rig.game.colourOf(1), 3) << hidden;
        EXPECT_EQ(rig.game.startPole(), 0) << "the player selects again";
        EXPECT_TRUE(rig.random.seeds.empty()) << hidden;
    }
}

// The sweep runs after every move, one without a path too: a run a loaded
// game left on the board goes at the first turn, whatever the move did.
TEST(Turn, MoveWithoutAPathStillSweeps) {
    for (bool hidden : {false, true}) {
        Rig rig;
        rig.board({"32........", "4.........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "11111....."});
        rig.game.PoleClick(1);
        if (hidden) rig.game.Timer1Tick();
        rig.rec.log.clear();
        rig.game.PoleClick(100);
        // The sweep starts only after the ball is shown again and the timer is off. It works on
        // the cells, so a ball still hidden would be missing from it.
        EXPECT_EQ(rig.rec.log, Join({{CellEv(1, 3), TimerEv(false)}, RemovalLog({kRowTenRun})})) << hidden;
        EXPECT_EQ(rig.game.score(), "10") << hidden;
        EXPECT_EQ(rig.game.colourOf(1), 3) << hidden;
        EXPECT_TRUE(rig.random.seeds.empty()) << "no balls after a move that went nowhere";
    }
}

// The hidden ball's cell counts as a free target, but a drop there is not a move. It has to clear
// a Moved flag left by an earlier turn, or that flag would pass for a move and bring three balls.
TEST(Turn, DroppingTheHiddenBallOnItsCellGivesNoBalls) {
    Rig rig;
    rig.board({"..........", "..........", "..........", "...2......"});
    LeaveMoved(rig);  // left over from an earlier turn
    rig.game.PoleClick(34);
    rig.game.Timer1Tick();
    rig.rec.log.clear();
    rig.game.PoleClick(34);
    EXPECT_EQ(rig.rec.log, (std::vector<Event>{CellEv(34, 2), TimerEv(false)}));
    EXPECT_FALSE(rig.game.moved());
    EXPECT_TRUE(rig.random.seeds.empty());
}

TEST(Turn, FullBoardAfterTheGivingStillEndsTheTurn) {
    // A ball moves on a board with three free cells; the three new balls fill it.
    Rig rig;
    // The pattern fills all 100 cells and three are then freed. The move from 11 to 12 only
    // changes which three are free, so the new balls fill the board wherever the draws send them.
    Rows rows = PatternRows();
    for (int cell : {12, 34, 56}) SetCell(rows, cell, '.');
    rig.board(rows);
    const int start = 11;  // next to the free cell 12
    rig.game.PoleClick(start);
    rig.game.PoleClick(12);
    // A count of 100 also shows that neither the move nor the new balls completed a run that was
    // swept away.
    EXPECT_EQ(rig.game.occupiedCount(), 100);
    // Each test that finds the board full adds one start, so the turn finds it full twice. It must
    // still go on to drop the selection and stop the timer.
    EXPECT_EQ(rig.rec.gameOverStarts, 2);
    EXPECT_EQ(rig.game.startPole(), 0);
    EXPECT_FALSE(rig.rec.timerOn);
}

// The new game starts at the worst moment, with the selected ball missing from its cell and the
// timer running. If the selection survived, the next tick would draw the old ball onto the new
// board.
TEST(NewGame, ClickDuringAHiddenBlink) {
    Rig rig;
    rig.board(kClickBoard);
    rig.game.setScore("14");
    rig.game.PoleClick(34);
    rig.game.Timer1Tick();
    ASSERT_TRUE(rig.game.blinkOff());
    rig.rec.log.clear();
    Script(rig.random, "c5 k1 c50 k2 c95 k3");

    rig.game.NewGameClick();

    // The timer has to stop before any cell changes. Then all 100 cells are reported empty,
    // whether or not they held a ball, then the three new balls, and the score last.
    std::vector<Event> expected = {TimerEv(false)};
    for (int k = 1; k <= 100; ++k) expected.push_back(CellEv(k, 0));
    for (const Event& e : {CellEv(5, 1), CellEv(50, 2), CellEv(95, 3), ScoreEv("0")})
        expected.push_back(e);
    EXPECT_EQ(rig.rec.log, expected);
    EXPECT_EQ(rig.game.score(), "0");
    EXPECT_EQ(rig.game.startPole(), 0);
    EXPECT_EQ(rig.game.colorOfShar(), 0);
    EXPECT_EQ(rig.game.occupiedCount(), 3);

    // Nothing blinks any more.
    rig.rec.log.clear();
    // The ticks are made by hand; with no cell selected they must not change or report anything.
    rig.game.Timer1Tick();
    rig.game.Timer1Tick();
    EXPECT_TRUE(rig.rec.log.empty());
}

// A ball hidden by the blink is not in its cell, so 100 balls with one hidden count as 99 and the
// board is not full. After two ticks it is shown again and the count is back at 100.
TEST(FullBoard, CountsWhatTheCellsShow) {
    struct Case { const char* name; int freeCell; int selected; int ticks; bool full; };
    for (const Case& k : {Case{"99 balls", 45, 0, 0, false}, Case{"100 balls", 0, 0, 0, true},
                          Case{"100 with the selected ball shown", 0, 45, 0, true},
                          Case{"100 with the selected ball hidden", 0, 45, 1, false},
                          Case{"100 after a whole blink", 0, 45, 2, true}}) {
        Rig rig;
        Rows rows = PatternRows();
        if (k.freeCell != 0) SetCell(rows, k.freeCell, '.');
        rig.board(rows);
        if (k.selected != 0) rig.game.PoleClick(k.selected);
        for (int i = 0; i < k.ticks; ++i) rig.game.Timer1Tick();
        rig.rec.log.clear();
        const Rows before = BoardRows(rig.game);

        EXPECT_EQ(rig.game.CanEnd(), k.full) << k.name;
        // A full board reports the game over and nothing else; a board that is not full reports
        // nothing. The test itself must not change a cell.
        EXPECT_EQ(rig.rec.log, k.full ? std::vector<Event>{GameOverEv()} : std::vector<Event>{})
            << k.name;
        EXPECT_EQ(BoardRows(rig.game), before) << k.name;
        // Every test of a full board starts the game over again.
        EXPECT_EQ(rig.game.CanEnd(), k.full) << k.name;
        // CanEnd ran twice in this case and does not remember an earlier answer, so a full board
        // counts two starts.
        EXPECT_EQ(rig.rec.gameOverStarts, k.full ? 2 : 0) << k.name;
    }
}

// Start cell, end cell and colour go back to 0, while the blink phase, Moved, the timer and the
// cells stay. A ball hidden at that moment is therefore not put back: its cell stays empty unless
// the caller fills it.
TEST(AllNull, ForgetsTheSelectionOnly) {
    Rig rig;
    rig.board(kClickBoard);
    LeaveMoved(rig);
    rig.game.PoleClick(34);
    rig.game.Timer1Tick();
    rig.rec.log.clear();
    rig.game.AllNull();
    EXPECT_EQ(rig.game.startPole(), 0);
    EXPECT_EQ(rig.game.endPole(), 0);
    EXPECT_EQ(rig.game.colorOfShar(), 0);
    EXPECT_TRUE(rig.game.blinkOff());
    EXPECT_TRUE(rig.game.moved());
    EXPECT_TRUE(rig.rec.timerOn);
    EXPECT_TRUE(rig.rec.log.empty()) << "cells and timer are left alone";
}

using Selection = std::pair<int, int>;  // (StartPole, ColorOfShar)

// The steps run on one game, each from the state the one before left, so they cannot be reordered
// or dropped singly. Going from one ball to another is reported as two changes, (0, 0) and then
// the new ball. Ticks are not reported, nor is AllNull when nothing is selected.
TEST(Selection, EveryChangeIsReportedAndNothingElse) {
    struct Step { const char* what; std::function<void(Game&)> act; std::vector<Selection> reported; };
    Rig rig;
    rig.board(kClickBoard);
    // The script serves the new game near the end. The turn in between gives no balls, because its
    // sweep removes the row of five and that clears Moved.
    Script(rig.random, "c60 k1 c70 k2 c80 k4");
    const std::vector<Step> steps = {
        {"a free cell with nothing selected", [](Game& g) { g.PoleClick(77); }, {}},
        {"select", [](Game& g) { g.PoleClick(34); }, {{34, 2}}},
        {"a tick hides the ball", [](Game& g) { g.Timer1Tick(); }, {}},
        {"another ball while hidden", [](Game& g) { g.PoleClick(56); }, {{0, 0}, {56, 4}}},
        {"the selected ball again", [](Game& g) { g.PoleClick(56); }, {{0, 0}}},
        {"AllNull with nothing selected", [](Game& g) { g.AllNull(); }, {}},
        {"select for a turn", [](Game& g) { g.PoleClick(34); }, {{34, 2}}},
        {"the turn forgets it at its end", [](Game& g) { g.PoleClick(77); }, {{0, 0}}},
        {"select again", [](Game& g) { g.PoleClick(77); }, {{77, 2}}},
        {"a new game forgets it", [](Game& g) { g.NewGameClick(); }, {{0, 0}}},
    };
    // Carried from step to step, so a step that reports nothing must also leave the selection as
    // last reported. Someone who follows only the reports then knows the selection at any time.
    Selection reported{0, 0};
    for (const Step& step : steps) {
        rig.rec.selections.clear();
        step.act(rig.game);
        EXPECT_EQ(rig.rec.selections, step.reported) << step.what;
        if (!rig.rec.selections.empty()) reported = rig.rec.selections.back();
        EXPECT_EQ(Selection(rig.game.startPole(), rig.game.colorOfShar()), reported)
            << step.what << ": the last report is the selection";
    }
}

// Stopping switches the timer off but keeps both the selection and the phase. Showing the ball
// changes only the cell, and writes it even if the ball is already there.
TEST(BlinkControl, StopAndResumeFromEitherPhase) {
    struct Case { const char* what; int ticks; bool showBall; std::vector<Event> onStop; int cellAfterStop; };
    for (const Case& k : {Case{"stop while shown", 0, false, {TimerEv(false)}, 2},
                          Case{"stop while hidden leaves it hidden", 1, false, {TimerEv(false)}, 0},
                          Case{"stop showing the ball while shown", 0, true, {TimerEv(false), CellEv(34, 2)}, 2},
                          Case{"stop showing the hidden ball", 1, true, {TimerEv(false), CellEv(34, 2)}, 2}}) {
        Rig rig;
        rig.board(kClickBoard);
        rig.game.PoleClick(34);
        for (int i = 0; i < k.ticks; ++i) rig.game.Timer1Tick();
        const bool phase = rig.game.blinkOff();
        rig.rec.log.clear();
        rig.rec.selections.clear();

        if (k.showBall)
            rig.game.stopBlinkShowingBall();
        else
            rig.game.stopBlink();
        EXPECT_EQ(rig.rec.log, k.onStop) << k.what;
        EXPECT_EQ(rig.game.colourOf(34), k.cellAfterStop) << k.what;
        EXPECT_EQ(rig.game.startPole(), 34) << k.what << ": the selection stays";
        EXPECT_EQ(rig.game.blinkOff(), phase) << k.what << ": the phase stays";
        EXPECT_TRUE(rig.rec.selections.empty()) << k.what;

        // Resumed, the blink goes on from the phase it stopped in.
        rig.rec.log.clear();
        rig.game.resumeBlink();
        rig.game.Timer1Tick();
        // The phase decides, not what the cell shows. After a stop that brought the hidden ball
        // back, the phase is still hidden, so the first tick writes colour 2 again and plays the
        // cue instead of hiding the ball.
        const std::vector<Event> tick =
            phase ? std::vector<Event>{TimerEv(true), CellEv(34, 2), StepCueEv()}
                  : std::vector<Event>{TimerEv(true), CellEv(34, 0)};
        EXPECT_EQ(rig.rec.log, tick) << k.what;
    }
}

// With no ball selected there is no cell to show, so only the timer is switched off.
TEST(BlinkControl, StoppingWithNothingSelectedTouchesNoCell) {
    Rig rig;
    rig.board(kClickBoard);
    rig.game.stopBlinkShowingBall();
    EXPECT_EQ(rig.rec.log, (std::vector<Event>{TimerEv(false)}));
}

TEST(Position, LoadedWholeOverAnyBoard) {
    Rig rig;
    rig.board(kClickBoard);
    // The empty braces set every code to 0, an empty cell. Codes are indexed by cell number, so
    // they run from 1 to 100.
    Position position{"64", {}};
    position.codes[1] = 3;
    position.codes[100] = 5;
    position.codes[50] = 9;  // not a ball: the cell stays empty
    rig.game.loadPosition(position);
    Rows expected = Padded({"3"});
    SetCell(expected, 100, '5');
    EXPECT_EQ(BoardRows(rig.game), expected);
    EXPECT_EQ(rig.game.score(), "64");
    // All 100 cells are reported, also those that were empty before and stay empty; otherwise a
    // display could keep balls of the old board. The score comes last.
    EXPECT_EQ(rig.rec.count(Event::Cell), 100) << "every cell is told, so every cell is shown";
    EXPECT_EQ(rig.rec.log.back(), ScoreEv("64"));
    EXPECT_EQ(rig.rec.count(Event::Pause) + rig.rec.count(Event::Cue) + rig.rec.count(Event::Timer), 0);
    // And the position to save is the one laid.
    const Position saved = rig.game.position();
    EXPECT_EQ(saved.score, "64");
    // The code 9 laid in cell 50 comes back as 0: what is saved is what the cells hold, not a copy
    // of what was loaded.
    for (int k = 1; k <= kCells; ++k) EXPECT_EQ(saved.codes[k], k == 1 ? 3 : k == 100 ? 5 : 0) << k;
}

// A game whose seams are all left out plays a whole turn: nothing to tell,
// the timer a bare switch, its own random numbers.
TEST(QuietSeams, AGameWithNoSeamsPlays) {
    Game game;
    // No Rig prepares the game here, so the test makes this call itself before the game is started
    // and played.
    game.FillNearOffset();
    game.NewGameCreate();
    EXPECT_EQ(game.occupiedCount(), 3);
    // The places are not scripted, so the test looks for the lowest cell that holds a ball.
    int ball = 1;
    while (game.isEmpty(ball)) ++ball;
    game.PoleClick(ball);
    EXPECT_TRUE(game.blinking());
    // With no timer behind the switch nothing ticks by itself, so the test makes the tick.
    game.Timer1Tick();
    EXPECT_TRUE(game.isEmpty(ball)) << "hidden by the blink";
    game.PoleClick(ball);  // its own cell, hidden: dropped back
    EXPECT_FALSE(game.blinking());
    // The colour was drawn at random, so the test can only ask that there is one. Three balls
    // cannot make a run of five, so the sweep after the drop cannot have taken the ball away.
    EXPECT_NE(game.colourOf(ball), kEmpty) << "shown again in its cell";
}

}  // namespace
}  // namespace krb::test
