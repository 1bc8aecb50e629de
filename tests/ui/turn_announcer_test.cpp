// What a player who cannot see the board hears of a turn: the real rules
// play each click, and their changes reach the announcer frame by frame as
// the main window shows them (a frame ends at each pause of the rules).

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "board/game.h"
#include "tests/support/fakes.h"
#include "ui/turn_announcer.h"

namespace {

using krb::test::BoardOf;
using krb::test::FixedClock;
using krb::test::LayBoard;
using krb::test::ScriptedRandom;
using krb::ui::BallsSpoken;
using krb::ui::TurnAnnouncer;

// A message and the frame it came with, frame 0 the first of the click.
struct Heard {
    std::string text;
    int frame;
    bool operator==(const Heard&) const = default;
};

// The rules wired to an announcer as the main window wires it.
struct Listener : krb::BoardObserver, krb::Pauser, krb::SoundCues, krb::BlinkTimer, krb::GameOverHandler {
    std::vector<Heard> heard;
    int frame = 0;
    bool blink = false;
    bool timerOn = false;
    std::vector<std::string> gameOvers;
    QString cursor;
    TurnAnnouncer announcer{[this](const QString& t) { heard.push_back({t.toStdString(), frame}); },
                            [this] { return cursor; }};
    ScriptedRandom random;
    FixedClock clock;
    krb::Game game{krb::GameSeams{this, this, this, this, &random, &clock, this}};

    Listener() { game.FillNearOffset(); }

    void cellChanged(int cell, int code) override { announcer.cellShown(cell, code, blink); }
    void scoreChanged(const std::string& score) override { announcer.scoreShown(QString::fromStdString(score)); }
    void selectionChanged(int cell, int code) override { announcer.selectionShown(cell, code); }
    void pause(int) override {
        announcer.frameShown();
        ++frame;
    }
    void cue(krb::Cue) override {}
    void setEnabled(bool on) override { timerOn = on; }
    bool isEnabled() const override { return timerOn; }
    void gameOverStart(const std::string& score) override { gameOvers.push_back(score); }

    // The board as a loaded game lays it, nothing said of it.
    void board(const std::vector<std::string>& rows) {
        LayBoard(game, rows);
        announcer.frameShown();
        announcer.finished();
    }
    // The last frame, then the game over the frames waited for, then the end.
    void end() {
        announcer.frameShown();
        for (const std::string& score : std::exchange(gameOvers, {})) announcer.gameOver(QString::fromStdString(score));
        announcer.finished();
    }
    std::vector<Heard> click(int c, int r) {
        heard.clear();
        frame = 0;
        announcer.clicked(krb::PoleOf(c, r));
        game.PoleClick(krb::PoleOf(c, r));
        end();
        return heard;
    }
    std::vector<Heard> tick() {
        heard.clear();
        blink = true;
        game.Timer1Tick();
        announcer.frameShown();
        blink = false;
        announcer.finished();
        return heard;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Heard& h : heard) t.push_back(h.text);
        return t;
    }
};

using Texts = std::vector<std::string>;

// The balls on the board but the one in `except`, as the messages list them:
// "красный, клетка 3, 5; синий, клетка 7, 2".
std::string BallsOnBoard(const krb::Game& game, int except = 0) {
    QStringList balls;
    for (int k = 1; k <= krb::kCells; ++k)
        if (k != except && game.colourOf(k) != 0)
            balls << BallsSpoken(1, game.colourOf(k)).section(' ', 0, 0) +
                         QString(", клетка %1, %2").arg(krb::ColumnOf(k)).arg(krb::RowOf(k));
    return balls.join("; ").toStdString();
}

TEST(TurnAnnouncer, SelectingLettingGoAndChoosingAnotherBall) {
    Listener l;
    l.board({"3.2"});
    l.click(1, 1);
    EXPECT_EQ(l.texts(), Texts{"Выбран синий шар."});
    l.click(1, 1);
    EXPECT_EQ(l.texts(), Texts{"Выбор снят."});
    l.click(1, 1);
    l.click(3, 1);
    EXPECT_EQ(l.texts(), Texts{"Выбран зелёный шар."});
}

TEST(TurnAnnouncer, TheBlinkSaysNothingAndTheHiddenBallLetGoIsNoNewBall) {
    Listener l;
    l.board({"3"});
    l.click(1, 1);
    EXPECT_TRUE(l.tick().empty());  // hides the ball
    EXPECT_TRUE(l.tick().empty());  // shows it
    l.tick();                       // hidden again
    // Its own cell, empty on the screen, clicked: the ball comes back, let go.
    l.click(1, 1);
    EXPECT_EQ(l.texts(), Texts{"Выбор снят."});
}

TEST(TurnAnnouncer, NoFreePathIsSaidOnceWhetherOrNotTheBlinkHidTheBall) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden by the blink" : "shown");
        Listener l;
        // Column 1, row 10 is walled in by the balls above it and beside it.
        l.board({"3", "", "", "", "", "", "", "", "4", ".5"});
        l.click(1, 1);
        if (hidden) l.tick();
        l.click(1, 10);
        EXPECT_EQ(l.texts(), Texts{"Нет пути."});
    }
}

TEST(TurnAnnouncer, AMoveWithoutARunTellsTheArrivalWithItsFrameAndTheNewBalls) {
    Listener l;
    l.board({"1"});
    l.click(1, 1);
    // Three steps to column 4, row 1; the arrival is the third step's frame.
    const std::vector<Heard> heard = l.click(4, 1);
    ASSERT_EQ(heard.size(), 2u) << ::testing::PrintToString(l.texts());
    EXPECT_EQ(heard[0], (Heard{"Красный шар в клетке 4, 1.", 3}));
    // The new balls are the ones now on the board, apart from the red ball.
    EXPECT_EQ(l.game.occupiedCount(), 4);
    const std::string expected = "Новые шары: " + BallsOnBoard(l.game, krb::PoleOf(4, 1));
    EXPECT_EQ(heard[1], (Heard{expected + ".", 3}));
}

TEST(TurnAnnouncer, ARunIsToldWithItsPointsAndScoreAtTheFrameOfTheScore) {
    Listener l;
    // Blue in column 10, rows 5 to 8; the blue ball of column 1 completes it
    // in row 9, after 17 steps.
    l.game.loadPosition(BoardOf({"3", "", "", "", ".........3", ".........3", ".........3", ".........3"}, "24"));
    l.announcer.finished();
    l.click(1, 1);
    const std::vector<Heard> heard = l.click(10, 9);
    ASSERT_EQ(heard.size(), 2u) << ::testing::PrintToString(l.texts());
    EXPECT_EQ(heard[0], (Heard{"Синий шар в клетке 10, 9.", 17}));
    // The five balls vanish one a frame; the points come after the last.
    EXPECT_EQ(heard[1], (Heard{"Убрано: 5 синих шаров, плюс 10. Очки: 34.", 22}));
}

TEST(TurnAnnouncer, ANewGameTellsItsBallsAndTheCursor) {
    Listener l;
    l.board({"3"});
    l.cursor = "Клетка 2, 2: пусто";
    l.heard.clear();
    l.announcer.newGameAsked();
    l.game.NewGameClick();
    l.end();
    ASSERT_EQ(l.heard.size(), 1u);
    EXPECT_EQ(l.game.occupiedCount(), 3);
    EXPECT_EQ(l.heard[0].text, "Новая игра. Шары: " + BallsOnBoard(l.game) + ". Клетка 2, 2: пусто.");
}

TEST(TurnAnnouncer, ALoadTellsTheScoreAndHowManyBallsNotEveryCell) {
    Listener l;
    l.board({"3"});
    l.heard.clear();
    l.announcer.positionLoaded();
    l.game.loadPosition(BoardOf({"12345", "", "..1"}, "120"));
    l.end();
    EXPECT_EQ(l.texts(), Texts{"Игра загружена. Очки: 120. Шаров на поле: 6."});
}

TEST(TurnAnnouncer, TheGameOverIsSaidOnceThoughItStartsTwice) {
    Listener l;
    l.board({});
    l.heard.clear();
    l.announcer.clicked(5);
    l.gameOvers = {"40", "40"};
    l.end();
    EXPECT_EQ(l.texts(), Texts{"Игра окончена: поле заполнено. Очки: 40."});
    // The next game's end is said again.
    l.heard.clear();
    l.announcer.newGameAsked();
    l.gameOvers = {"50"};
    l.end();
    ASSERT_FALSE(l.heard.empty());
    EXPECT_EQ(l.heard.back().text, "Игра окончена: поле заполнено. Очки: 50.");
}

TEST(TurnAnnouncer, BallsAreCountedInRussian) {
    const struct {
        int count, code;
        const char* spoken;
    } cases[] = {
        {1, 3, "синий шар"},          {2, 1, "2 красных шара"},    {4, 2, "4 зелёных шара"},
        {5, 3, "5 синих шаров"},      {9, 4, "9 коричневых шаров"}, {10, 5, "10 сиреневых шаров"},
    };
    for (const auto& c : cases) EXPECT_EQ(BallsSpoken(c.count, c.code).toStdString(), c.spoken);
}

}  // namespace
