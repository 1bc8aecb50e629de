// The frames of the game in progress: each on the screen at its time with
// its cues, what a screen reader hears of each, the input held while they
// play and handed on after, and the game over after the last one. They are
// played through the main window, as the player sees them.

#include <gtest/gtest.h>

#include "tests/ui/game_window_fixture.h"

namespace krb::session {
namespace {

using namespace krb::ui::test;

TEST_F(FrameTest, AWalkIsOneFrameAStepEachFiftyMillisecondsFromTheStart) {
    for (int late : {0, 7}) {
        open();
        board({"1"});
        krb::test::Script(random, "c45 k1 c78 k2 c93 k3");  // the new balls land far from everything
        click(1);
        tick();  // hidden when the move starts
        watch();
        click(3);
        EXPECT_EQ(game().occupiedCount(), 4) << "the rules ran the whole turn at once";
        EXPECT_FALSE(timerOn()) << "and switched the blink off before the first frame";
        EXPECT_TRUE(frames.waiting());
        playOut(late);

        // Frame 0 (nothing before the first pause) at once, a step in each next one,
        // the giving with the last step; the timer late each time by `late` ms.
        const std::vector<Shot> expected{
            {0, Rows({"..........", "..........", ".........."}), "0"},
            {50 + late, Rows({"..........", "1.........", ".........."}), "0"},
            {100 + late,
             Rows({"..........", "..........", "1........3", "..........", "....1.....", "..........",
                   "..........", ".......2.."}),
             "0"},
        };
        ASSERT_EQ(shots.size(), expected.size()) << late;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].ms, expected[i].ms) << "frame " << i << ", late " << late;
            EXPECT_EQ(shots[i].board, expected[i].board) << "frame " << i << ", late " << late;
        }
        EXPECT_EQ(frames.deadlines, (std::vector<int>{50, 100})) << "counted from the start, not from the last frame";
        EXPECT_EQ(unpainted, 0) << "every frame was on the screen before its pause began";
        EXPECT_EQ(cueTimes("s2.wav"), (std::vector<int>{50 + late, 100 + late})) << "each cue with its step";
    }
}

TEST_F(FrameTest, ARunVanishesBallByBallAndScoresWithItsLastFrame) {
    // Four reds along the top row and a fifth one below the gap.
    board({"1111.", ".....1"});
    click(52);
    watch();
    click(41);  // cell 41 is column 5, row 1
    playOut();
    const std::vector<Shot> expected{
        {0, Rows({"1111.", ".....1"}), "0"},
        {50, Rows({"1111.", "....1"}), "0"},   // 52 -> 42
        {100, Rows({".1111", "....."}), "0"},  // 42 -> 41, and the sweep clears cell 1
        {150, Rows({"..111"}), "0"},
        {200, Rows({"...11"}), "0"},
        {250, Rows({"....1"}), "0"},
        {300, Rows({}), "0"},                  // the last ball
        {350, Rows({}), "10"},                 // after its pause, the cue and the points
    };
    ASSERT_EQ(shots.size(), expected.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].ms, expected[i].ms) << "frame " << i;
        EXPECT_EQ(shots[i].board, expected[i].board) << "frame " << i;
        EXPECT_EQ(shots[i].score, expected[i].score) << "frame " << i;
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_EQ(cueTimes("s2.wav"), (std::vector<int>{50, 100}));
    EXPECT_EQ(cueTimes("s1.wav"), (std::vector<int>{350}));
    EXPECT_EQ(game().occupiedCount(), 0) << "no new balls after a removal";
}

// A screen reader hears each frame as it is shown: the ball's cell is
// empty from the frame the ball leaves it, the ball and its selection are
// heard in the cell it steps into, and a ball that vanishes is heard nowhere.
TEST_F(FrameTest, AScreenReaderHearsEachFrameAsItIsShown) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* script;  // the new balls, far from everything
        int ball, target;
        bool hidden;  // the blink hides the ball when the move starts
        std::vector<std::vector<int>> selected;  // the cells heard as selected, frame by frame
    };
    for (const Case& c : {
             Case{"a walk", {"1"}, "c45 k1 c78 k2 c93 k3", 1, 3, false, {{1}, {2}, {}}},
             Case{"a walk from a ball the blink hides", {"1"}, "c45 k1 c78 k2 c93 k3", 1, 3, true, {{1}, {2}, {}}},
             // Through cell 42 into cell 41, where the ball completes a run
             // and vanishes with it, the last of five.
             Case{"a walk into a run", {"1111.", ".....1"}, "", 52, 41, false,
                  {{52}, {42}, {41}, {41}, {41}, {41}, {}, {}}},
         }) {
        open();
        board(c.rows);
        krb::test::Script(random, c.script);
        click(c.ball);
        if (c.hidden) tick();
        hiddenBall = c.hidden ? 1 : 0;
        heard.clear();
        watch();
        click(c.target);
        hiddenBall = 0;  // the walk leaves no ball hidden
        playOut();
        ASSERT_EQ(heard.size(), c.selected.size()) << c.what;
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].selected, c.selected[i]) << c.what << ", frame " << i;
            EXPECT_EQ(heard[i].wrong, std::vector<std::string>{}) << c.what << ", frame " << i;
        }
    }
}

// --- Input while the frames play --------------------------------------------------

// Column 1 holds a red ball at the top and a green one at the bottom; the
// red one walks six cells down, 300 ms.
class HeldInputTest : public FrameTest {
protected:
    void startWalk() {
        board({"1", ".", ".", ".", ".", ".", ".", ".", ".", "2"});
        click(1);
        watch();
        click(7);
        frames.fire();  // the first step is on the screen
        ASSERT_TRUE(frames.waiting());
    }
};

TEST_F(HeldInputTest, AClickDuringAWalkIsHandledAfterIt) {
    startWalk();
    click(10);  // the green ball
    click(1);   // a free cell: sends it there
    EXPECT_EQ(game().startPole(), 0) << "no click reaches the rules while a ball travels";
    EXPECT_FALSE(timerOn());
    playOut();
    // The first walk's six steps at 50..300 ms, then, in order, the green ball
    // selected and sent to cell 1: its walk starts when the first one ended.
    const std::vector<int> firstWalk{50, 100, 150, 200, 250, 300};
    ASSERT_GT(frames.deadlines.size(), firstWalk.size());
    EXPECT_EQ(std::vector<int>(frames.deadlines.begin(), frames.deadlines.begin() + 6), firstWalk);
    EXPECT_EQ(frames.deadlines[6], 350);
    EXPECT_EQ(game().colourOf(1), 2) << "the second click moved the ball the first one selected";
    EXPECT_GE(paintOf(7, 1), 0) << "the first ball arrived on the screen";
    frames.runOut();
    EXPECT_EQ(onScreen(1), 2);
}

TEST_F(HeldInputTest, NewGameDuringAWalkActsAfterIt) {
    setScore("14");
    startWalk();
    press("NewGame");
    EXPECT_EQ(scoreText(), "14");
    EXPECT_EQ(game().colourOf(7), 1) << "the board is still the walk's";
    playOut();
    EXPECT_EQ(scoreText(), "0");
    EXPECT_EQ(game().occupiedCount(), 3);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(onScreen(k), game().colourOf(k)) << k;
    // The walk reached its target on the screen at its time, before the new game emptied it.
    const int arrival = paintOf(7, 1);
    ASSERT_GE(arrival, 0);
    EXPECT_EQ(painted.paints[arrival].ms, 300);
    EXPECT_GT(paintOf(7, 0, arrival), arrival);
}

TEST_F(HeldInputTest, KeysAndShortcutsWaitForTheWalk) {
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), window.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    setScore("14");
    startWalk();
    QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_N, Qt::ControlModifier);  // "Новая игра"
    EXPECT_EQ(shortcuts, 0) << "no shortcut fires while a ball travels";
    EXPECT_EQ(scoreText(), "14");
    playOut();
    EXPECT_EQ(shortcuts, 1) << "the held keys came after the walk, the shortcut with them";
    EXPECT_EQ(scoreText(), "0") << "the held Ctrl+N dealt a new game";
    EXPECT_EQ(game().occupiedCount(), 3);
    const int arrival = paintOf(7, 1);
    ASSERT_GE(arrival, 0) << "after the ball had arrived on the screen";
    EXPECT_GT(paintOf(7, 0, arrival), arrival);
}

TEST_F(HeldInputTest, AWindowGoneMidWalkLeavesNoFrameToCome) {
    startWalk();
    window.reset();
    frames.pauseBegins = nullptr;  // nothing on the screen to note
    ASSERT_TRUE(frames.waiting()) << "the game in progress plays on without its window";
    frames.fire();  // a frame to no window at all
    session.reset();
    EXPECT_FALSE(frames.waiting()) << "the clock outlives the game; it must not call into it";
}

TEST_F(HeldInputTest, ExitAndTheCloseBoxDuringAWalkEndTheProgramAfterItAndNothingAfterThemRuns) {
    const NoQuitOnClose noQuit;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    for (const Case& c : {Case{"Выход", [this] { press("ExitPr"); }},
                          Case{"Ctrl+Q", [this] { QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier); }},
                          Case{"the close box", [this] { CloseBox(window.get()); }}}) {
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        setScore("14");
        startWalk();
        click(10);  // before the end: selects the green ball after the walk
        c.act();
        // Behind the end: a save (its input box), a load (the files dialog),
        // a new game by its button and by its key, a click on a cell, the
        // close box again.
        press("Saving");
        press("Loading");
        press("NewGame");
        QTest::keyClick(window->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        click(5);
        CloseBox(window.get());
        EXPECT_TRUE(window->isVisible()) << c.what << ": not before the walk has been shown";

        EXPECT_EQ(PlayOutUntilTheEnd(frames), 0) << c.what;
        EXPECT_EQ(onScreen(7), 1) << c.what << ": the ball arrived first";
        EXPECT_EQ(game().startPole(), 10) << c.what << ": what came before the end ran";
        EXPECT_EQ(game().score(), "14") << c.what << ": no new game after the end";
        EXPECT_EQ(krb::test::OpenWindow("Files", [](const QWidget&) { return true; }), nullptr)
            << c.what << ": no files dialog after the end";
        EXPECT_FALSE(timerOn()) << c.what << ": no blink after the end";
        EXPECT_FALSE(window->isVisible()) << c.what;
        // Input that comes after the end is dropped as it comes.
        press("NewGame");
        EXPECT_EQ(game().score(), "14") << c.what;
    }
}

// --- The game over -----------------------------------------------------------------

// The walk that fills the board: every cell holds a ball, no two alike side
// by side, but for cell 15, where the ball of cell 5 goes, and cells 55 and
// 88. Cells 1..4 hold colour 5: the last ball given, into cell 5, completes a
// run of five on a full board, which the final sweep then takes away. The
// score is 40 when the board is found full, 50 at the end.
class FillingWalkTest : public FrameTest {
protected:
    void startFillingWalk() {
        krb::test::Rows rows = krb::test::PatternRows();
        for (int k = 1; k <= 4; ++k) krb::test::SetCell(rows, k, '5');
        for (int k : {15, 55, 88}) krb::test::SetCell(rows, k, '.');
        board(rows);
        setScore("40");
        QCoreApplication::processEvents();
        krb::test::Script(random, "c55 k1 c88 k2 c5 k5");
        click(5);
        ASSERT_EQ(game().startPole(), 5);
        watch();
        click(15);
        ASSERT_EQ(game().score(), "50") << "the rules ran the whole turn";
        ASSERT_TRUE(frames.waiting());
    }
    static krb::records::YourName* yourName() { return krb::test::ShownWindow<krb::records::YourName>("YourName"); }
};

TEST_F(FillingWalkTest, TheGameOverComesAfterTheLastFrameWithTheScoreFromBeforeTheSweep) {
    startFillingWalk();
    frames.fire();
    EXPECT_EQ(yourName(), nullptr) << "not while frames play";
    EXPECT_TRUE(window->isEnabled());
    click(30);  // a cell, and the new game: both reach a disabled window
    press("NewGame");
    playOut();
    EXPECT_EQ(frames.deadlines, (std::vector<int>{50, 100, 150, 200, 250, 300}));

    krb::records::YourName* name = yourName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(krb::test::Control<QLabel>(name, "YourScore")->text(), "40") << "the score when the board was found full";
    EXPECT_EQ(scoreText(), "50");
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(game().occupiedCount(), 95) << "the held clicks were dropped: no new game";
    EXPECT_EQ(game().startPole(), 0) << "and no selection";
    delete name;
}

// The close box ends the program whole: no window of the game is left up
// alone, the name window least of all, and nothing is written or asked.
TEST_F(FillingWalkTest, TheCloseBoxDuringTheWalkThatFillsTheBoardEndsTheProgramWhole) {
    const NoQuitOnClose noQuit;
    // Notes whether a name window was still up as the main window went.
    struct Going : QObject {
        int hides = 0;
        bool nameLeftUp = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) {
                ++hides;
                nameLeftUp = nameLeftUp || yourName() != nullptr;
            }
            return false;
        }
    };
    struct Case {
        const char* what;
        bool nameFirst;  // the close box clicked once the name window is up, or during the walk
    };
    for (const Case& c : {Case{"during the walk", false}, Case{"under the name window", true}}) {
        open();
        Going going;
        window->installEventFilter(&going);
        startFillingWalk();
        if (c.nameFirst) {
            playOut();
            ASSERT_NE(yourName(), nullptr) << c.what;
            ASSERT_FALSE(window->isEnabled()) << c.what;
            QTimer::singleShot(0, [this] { CloseBox(window.get()); });
        } else {
            frames.fire();
            CloseBox(window.get());
            EXPECT_TRUE(window->isVisible()) << c.what << ": not before the walk has been shown";
        }
        EXPECT_EQ(PlayOutUntilTheEnd(frames), 0) << c.what;
        EXPECT_EQ(paintOf(5, 5) >= 0, true) << c.what << ": the walk was shown to its last ball";
        EXPECT_EQ(going.hides, 1) << c.what;
        EXPECT_FALSE(going.nameLeftUp) << c.what << ": the main window went while the name window was up";
        EXPECT_EQ(yourName(), nullptr) << c.what;
        if (!c.nameFirst) {
            EXPECT_TRUE(window->findChildren<krb::records::YourName*>().isEmpty())
                << c.what << ": the name was asked for after the close box";
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("records"))) << c.what << ": nothing written";
        window->removeEventFilter(&going);
    }
}

}  // namespace
}  // namespace krb::session
