#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "about_dialog.h"
#include "cell_widget.h"
#include "fake_player.h"
#include "fakes.h"
#include "game_window.h"

namespace krb::ui {
namespace {

using krb::test::CellEv;
using krb::test::Event;
using krb::test::PauseEv;
using krb::test::RemovalCueEv;
using krb::test::StepCueEv;

// Records every pause and, at each one, checks that every cell on the screen
// already shows its code: a change must be painted before the pause begins.
class CheckingPauser : public krb::Pauser {
public:
    krb::test::Recorder* rec = nullptr;
    GameWindow* window = nullptr;
    int unpainted = 0;
    void pause(int ms) override {
        for (int k = 1; k <= 100; ++k)
            if (window->cell(k)->paintedCode() != window->game().colourOf(k)) ++unpainted;
        rec->pause(ms);
    }
};

using test::FakePlayer;

// Answers the input box with `name` and takes every message box as read.
class NamingPrompts : public krb::Prompts {
public:
    std::string name;
    std::vector<std::string> messages;
    void message(const std::string& text, const std::string&, krb::Icon) override { messages.push_back(text); }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string input(const std::string&, const std::string&) override { return name; }
};

class CountingGameOver : public krb::GameOverHandler {
public:
    int starts = 0;
    void gameOverStart(const std::string&) override { ++starts; }
};

class GameWindowTest : public ::testing::Test {
protected:
    krb::test::Recorder rec;
    krb::test::ScriptedRandom random;
    krb::test::FixedClock clock;
    CheckingPauser pauser;
    QTemporaryDir dir;
    std::unique_ptr<GameWindow> window;

    // A window on `screen` with recording pauses and cues, unless `seams`
    // brings its own.
    void open(std::optional<ScreenInfo> screen = ScreenInfo{640, 480, 96}, GameWindowSeams seams = {}) {
        window.reset();
        pauser.rec = &rec;
        if (seams.pauser == nullptr) seams.pauser = &pauser;
        if (seams.sound == nullptr && seams.player == nullptr) seams.sound = &rec;
        seams.random = &random;
        seams.clock = &clock;
        seams.screen = screen;
        window = std::make_unique<GameWindow>(krb::ui::ProgramDirs{dir.path(), dir.path()}, seams);
        pauser.window = window.get();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        rec.log.clear();
    }

    void SetUp() override { open(); }

    krb::Game& game() { return window->game(); }

    // Ten rows from the top, one character a column: '.' empty, '1'..'5' a ball.
    void board(const std::vector<std::string>& rows) {
        krb::test::LayBoard(game(), rows);
        rec.log.clear();
    }

    void click(int cell) { QTest::mouseClick(window->cell(cell), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4)); }
    void tick() { window->Timer1Timer(); }
    bool timerOn() const { return window->timer1()->isActive(); }
    int shown(int cell) const { return window->cell(cell)->code(); }
};

// --- The window and its controls ---------------------------------------------

TEST_F(GameWindowTest, EveryControlAtItsPlaceOnTheDesignScreen) {
    EXPECT_FALSE(window->scaled());
    EXPECT_EQ(window->objectName(), "Game");
    EXPECT_EQ(window->windowTitle(), "Кромбики");
    // 7065 x 4875 twips at 15 a pixel, all of it room for the controls.
    EXPECT_EQ(window->size(), QSize(471, 325));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);

    struct Case {
        const char* name;
        const char* parent;
        QRect rect;  // pixels, in the parent
        const char* text;
    };
    for (const Case& c : {
             Case{"Frame1", "Game", {320, 0, 145, 321}, nullptr},
             Case{"Frame2", "Frame1", {8, 8, 129, 25}, nullptr},
             Case{"Label1", "Frame2", {8, 8, 33, 17}, "Очки:"},
             Case{"Score", "Frame2", {40, 8, 89, 17}, "0"},
             Case{"Picture1", "Frame1", {8, 40, 129, 97}, nullptr},
             Case{"NewGame", "Frame1", {8, 144, 129, 25}, "Новая игра"},
             Case{"Records", "Frame1", {8, 168, 129, 25}, "Таблица рекордов"},
             Case{"Saving", "Frame1", {8, 192, 129, 25}, "Сохранить игру"},
             Case{"Loading", "Frame1", {8, 216, 129, 25}, "Загрузить игру"},
             Case{"Sound", "Frame1", {8, 240, 129, 25}, "Звуки"},
             Case{"About", "Frame1", {8, 264, 129, 25}, "О программе"},
             Case{"ExitPr", "Frame1", {8, 288, 129, 25}, "Выход"},
         }) {
        auto* w = window->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget()->objectName(), c.parent) << c.name;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        if (c.text != nullptr) {
            const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                           : qobject_cast<QPushButton*>(w)->text();
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
            // And the text fits in its box.
            const QFontMetrics metrics(w->font());
            EXPECT_LE(metrics.horizontalAdvance(text) + (qobject_cast<QPushButton*>(w) ? 8 : 0), w->width())
                << c.name;
            EXPECT_LE(metrics.height(), w->height()) << c.name;
        }
        // Nothing is cut off by the window's edge.
        const QRect inWindow(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << c.name;
    }
    for (const char* hidden : {"Pole0", "Red", "Green", "Blue", "Brown", "Ser", "ColorOfShar"}) {
        auto* w = window->findChild<QWidget*>(hidden);
        ASSERT_NE(w, nullptr) << hidden;
        EXPECT_FALSE(w->isVisible()) << hidden;
    }
    EXPECT_TRUE(window->soundButton()->isCheckable());
    EXPECT_TRUE(window->soundButton()->isChecked()) << "sound is on at start";
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(window->timer1()->interval(), 200);

    // The cells tile a gapless grid from the template's place, 456 x 468 twips each.
    EXPECT_EQ(window->cell(1)->geometry(), QRect(8, 8, 30, 31));
    EXPECT_EQ(window->cell(100)->geometry(), QRect(282, 289, 30, 31));
    for (int k = 1; k <= 100; ++k) {
        const QRect g = window->cell(k)->geometry();
        EXPECT_TRUE(window->cell(k)->isVisible());
        if (krb::RowOf(k) < 10) {
            EXPECT_EQ(window->cell(k + 1)->geometry().top(), g.bottom() + 1) << k;
        }
        if (krb::ColumnOf(k) < 10) {
            EXPECT_EQ(window->cell(k + 10)->geometry().left(), g.right() + 1) << k;
        }
        EXPECT_EQ(window->cell(k)->objectName(), QStringLiteral("Pole%1").arg(k));
    }
}

TEST_F(GameWindowTest, StartUpDealsANewGame) {
    EXPECT_EQ(game().occupiedCount(), 3);
    EXPECT_EQ(game().StartPole, 0);
    EXPECT_EQ(game().ColorOfShar, 0);
    EXPECT_EQ(game().NearOffset[1], -11) << "the offsets are filled before the first giving";
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(shown(k), game().colourOf(k)) << k;
    EXPECT_EQ(random.seeds, std::vector<double>{clock.now});
}

TEST_F(GameWindowTest, FittedToAScreenAQuarterLarger) {
    open(ScreenInfo{800, 600, 96});
    EXPECT_TRUE(window->scaled());
    // The template becomes 570 x 585 twips, 38 x 39 pixels, and so does every cell.
    for (int k : {1, 2, 11, 55, 100}) EXPECT_EQ(window->cell(k)->size(), QSize(38, 39)) << k;
    EXPECT_EQ(window->cell(1)->pos(), QPoint(10, 10));
    // 8831 x 6093 twips.
    EXPECT_EQ(window->size(), QSize(589, 406));
    EXPECT_EQ(window->findChild<QWidget*>("Frame1")->geometry(), QRect(400, 0, 181, 401));
    EXPECT_EQ(window->exitButton()->geometry(), QRect(10, 360, 161, 31));
}

TEST_F(GameWindowTest, TwipsFollowTheLogicalDpi) {
    open(ScreenInfo{1280, 960, 192});  // 7.5 twips a pixel; the same 9600 x 7200 twips
    EXPECT_FALSE(window->scaled());
    EXPECT_EQ(window->size(), QSize(942, 650));
    EXPECT_EQ(window->cell(1)->geometry(), QRect(16, 16, 61, 62));
}

// --- Clicks and ticks ------------------------------------------------------------

TEST_F(GameWindowTest, ClickTable) {
    // Balls at cells 1 (red), 11 (green) and 21 (blue) along the top row.
    struct Case {
        const char* what;
        std::vector<int> before;  // clicks before the one under test; 0 is a tick
        int click;
        int startPole;
        bool timer;
        std::vector<std::pair<int, int>> cells;  // cell, code shown afterwards
    };
    for (const Case& c : {
             Case{"A: a free cell with nothing selected", {}, 50, 0, false, {{1, 1}, {50, 0}}},
             Case{"B: a ball is selected and blinks", {}, 11, 11, true, {{11, 2}}},
             Case{"D1: the shown selected ball is let go", {11}, 11, 0, false, {{11, 2}}},
             Case{"D2: another ball while the first is hidden", {11, 0}, 21, 21, true, {{11, 2}, {21, 3}}},
             Case{"C: the hidden ball's own cell drops it back", {11, 0}, 11, 0, false, {{11, 2}, {1, 1}}},
         }) {
        open();
        board({"123"});
        for (int step : c.before) step == 0 ? tick() : click(step);
        click(c.click);
        EXPECT_EQ(game().StartPole, c.startPole) << c.what;
        EXPECT_EQ(timerOn(), c.timer) << c.what;
        for (const auto& [cell, code] : c.cells) {
            EXPECT_EQ(shown(cell), code) << c.what << ": cell " << cell;
            EXPECT_EQ(window->cell(cell)->paintedCode(), code) << c.what << ": painted " << cell;
        }
        EXPECT_EQ(game().occupiedCount(), 3) << c.what << ": no new balls";
        EXPECT_EQ(rec.count(Event::Pause), 0) << c.what;
    }
}

TEST_F(GameWindowTest, BlinkHidesAndShowsTheBallWithTheStepCue) {
    board({"1"});
    tick();
    EXPECT_TRUE(rec.log.empty()) << "a tick with nothing selected changes nothing";
    click(1);
    ASSERT_TRUE(timerOn());
    tick();
    EXPECT_EQ(shown(1), 0) << "hidden";
    EXPECT_EQ(window->cell(1)->paintedCode(), 0);
    EXPECT_TRUE(rec.log.empty());
    tick();
    EXPECT_EQ(shown(1), 1) << "shown again";
    EXPECT_EQ(rec.log, (std::vector<Event>{StepCueEv()}));
    // The real timer ticks by itself.
    QSignalSpy ticks(window->timer1(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(shown(1), 0);
}

TEST_F(GameWindowTest, AFullTurnWalksSweepsAndGives) {
    board({"1"});
    // The three new balls land far from everything.
    random.cell(45);
    random.colour(1);
    random.cell(78);
    random.colour(2);
    random.cell(93);
    random.colour(3);
    click(1);
    tick();  // hidden when the move starts
    click(3);
    // Two steps down, each a pause before and a cue after; the giving has none.
    EXPECT_EQ(rec.log, (std::vector<Event>{PauseEv(), StepCueEv(), PauseEv(), StepCueEv()}));
    EXPECT_EQ(pauser.unpainted, 0) << "every change was on the screen before its pause";
    EXPECT_EQ(shown(1), 0);
    EXPECT_EQ(shown(3), 1);
    EXPECT_EQ(shown(45), 1);
    EXPECT_EQ(shown(78), 2);
    EXPECT_EQ(shown(93), 3);
    EXPECT_EQ(game().occupiedCount(), 4);
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(game().StartPole, 0);
    EXPECT_EQ(window->scoreLabel()->text(), "0");
}

TEST_F(GameWindowTest, ATurnThatCompletesARunRemovesAndScores) {
    // Four reds along the top row and a fifth one below the gap.
    board({"1111.", ".....1"});
    click(52);
    click(41);  // cell 41 is column 5, row 1
    const std::vector<Event> expected{
        PauseEv(), StepCueEv(),                                     // 52 -> 42
        PauseEv(), StepCueEv(),                                     // 42 -> 41
        PauseEv(), PauseEv(), PauseEv(), PauseEv(), PauseEv(), RemovalCueEv()};
    EXPECT_EQ(rec.log, expected);
    EXPECT_EQ(pauser.unpainted, 0);
    EXPECT_EQ(game().occupiedCount(), 0) << "no new balls after a removal";
    EXPECT_EQ(window->scoreLabel()->text(), "10");
    for (int k : {1, 11, 21, 31, 41, 52}) EXPECT_EQ(window->cell(k)->paintedCode(), 0) << k;
}

TEST_F(GameWindowTest, NewGameDuringAHiddenBlink) {
    board({"12"});
    game().setScore("14");
    ASSERT_EQ(window->scoreLabel()->text(), "14");
    click(11);
    tick();
    ASSERT_EQ(shown(11), 0);
    QTest::mouseClick(window->newGameButton(), Qt::LeftButton);
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(game().StartPole, 0);
    EXPECT_EQ(game().occupiedCount(), 3);
    EXPECT_EQ(window->scoreLabel()->text(), "0");
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(window->cell(k)->paintedCode(), game().colourOf(k)) << k;
    tick();
    EXPECT_TRUE(rec.log.empty()) << "no ball blinks";
}

// --- Sound -------------------------------------------------------------------

TEST_F(GameWindowTest, AFailedPlayTurnsTheSoundToggleOff) {
    QFile(dir.filePath("s2.wav")).open(QIODevice::WriteOnly);
    FakePlayer player;
    player.result = false;
    GameWindowSeams seams;
    seams.player = &player;
    open(ScreenInfo{640, 480, 96}, seams);
    board({"1"});
    click(1);
    tick();
    tick();  // the ball shows again: cue s2
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(player.played.front().endsWith("/s2.wav"));
    EXPECT_FALSE(window->soundButton()->isChecked());
    tick();
    tick();
    EXPECT_EQ(player.played.size(), 1) << "silent until the player turns the sound on";
    QTest::mouseClick(window->soundButton(), Qt::LeftButton);
    EXPECT_TRUE(window->soundButton()->isChecked());
    player.result = true;
    tick();
    tick();
    EXPECT_EQ(player.played.size(), 2);
    EXPECT_TRUE(window->soundButton()->isChecked());
}

TEST_F(GameWindowTest, TheToggleSilencesTheCues) {
    QFile(dir.filePath("S2.WAV")).open(QIODevice::WriteOnly);
    FakePlayer player;
    GameWindowSeams seams;
    seams.player = &player;
    open(ScreenInfo{640, 480, 96}, seams);
    board({"1"});
    QTest::mouseClick(window->soundButton(), Qt::LeftButton);
    ASSERT_FALSE(window->soundButton()->isChecked());
    click(1);
    tick();
    tick();
    EXPECT_TRUE(player.played.isEmpty());
    QTest::mouseClick(window->soundButton(), Qt::LeftButton);
    tick();
    tick();
    EXPECT_EQ(player.played.size(), 1) << "the file's letter case does not matter";
}

// --- About and exit ------------------------------------------------------------

TEST_F(GameWindowTest, AboutHidesTheWindowWhileTheBlinkGoesOn) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        open();
        board({"1"});
        click(1);
        QTest::mouseClick(window->aboutButton(), Qt::LeftButton);
        AboutPr* about = window->aboutDialog();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        EXPECT_FALSE(about->isModal());
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(timerOn()) << "the about command leaves the blink running";
        tick();
        tick();
        EXPECT_EQ(rec.log, (std::vector<Event>{StepCueEv()})) << "the cue sounds in the hidden window";

        QTest::keyClick(about, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->aboutDialog(), nullptr) << key;
        EXPECT_TRUE(window->isVisible()) << key;
        EXPECT_TRUE(window->isEnabled()) << key;
        EXPECT_TRUE(timerOn()) << key;
    }
}

TEST_F(GameWindowTest, TheAboutDialogsTextsAndLayout) {
    QTest::mouseClick(window->aboutButton(), Qt::LeftButton);
    AboutPr* about = window->aboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->objectName(), "AboutPr");
    EXPECT_EQ(about->windowTitle(), "О программе");
    EXPECT_EQ(about->size(), QSize(382, 161));
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(about->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(about->lblTitle()->text(),
              "Программа \"Кромбики\". Главная задача этой игры: заработать  как можно больше очков. Для этого, "
              "нужно удалять кромбики с поля. Удаляться они будут, только при условии, что по вертикали, "
              "горизонтали или диагонали расположены подряд более четырех кромбиков одинакового цвета.");
    EXPECT_TRUE(about->lblTitle()->wordWrap());
    EXPECT_EQ(about->lblDescription()->text(), "Програмист: Команда Кромбиков");
    EXPECT_EQ(about->cmdOK()->text(), "OK");
    EXPECT_TRUE(about->cmdOK()->isDefault());
    EXPECT_EQ(about->lblTitle()->geometry(), QRect(8, 16, 361, 80));
    EXPECT_EQ(about->cmdOK()->geometry(), QRect(72, 128, 228, 23));
    // The title's box runs under the credit line by design: its wrapped text
    // must end above it, in a font that is still readable.
    const QRect needed = QFontMetrics(about->lblTitle()->font())
                             .boundingRect(QRect(0, 0, about->lblTitle()->width(), 100000), Qt::TextWordWrap,
                                           about->lblTitle()->text());
    EXPECT_LE(about->lblTitle()->y() + needed.height(), about->lblDescription()->y());
    EXPECT_GE(about->lblTitle()->font().pointSizeF(), 7.0);
    EXPECT_LE(QFontMetrics(about->lblDescription()->font()).horizontalAdvance(about->lblDescription()->text()),
              about->lblDescription()->width());
    // The etched line: grey over white, 112 pixels down.
    const QImage shot = about->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 112), QColor(128, 128, 128));
    EXPECT_EQ(shot.pixelColor(100, 113), QColor(255, 255, 255));
    QTest::mouseClick(about->cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GameWindowTest, ExitAndTheCloseBoxEndTheProgramAtOnce) {
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);  // the window must end the program itself
    struct Case {
        const char* what;
        std::function<void(GameWindow&)> act;
    };
    for (const Case& c : {Case{"Выход", [](GameWindow& w) { QTest::mouseClick(w.exitButton(), Qt::LeftButton); }},
                          Case{"the close box", [](GameWindow& w) { w.close(); }}}) {
        open();
        QTimer act;
        act.setSingleShot(true);
        QObject::connect(&act, &QTimer::timeout, [&] { c.act(*window); });
        act.start(0);
        QTimer guard;  // ends the loop with another code if the window does not
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(3000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << c.what;
    }
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
}

// --- Wiring for the other windows ----------------------------------------------

TEST_F(GameWindowTest, AFullBoardReachesTheGameOverHandler) {
    CountingGameOver handler;
    window->setGameOverHandler(&handler);
    // 97 balls in a pattern without two alike side by side in any direction.
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) game().put(krb::PoleOf(c, r), (c + 2 * r) % 5 + 1);
    for (int k : {45, 46, 99}) game().empty(k);
    click(44);
    click(45);
    EXPECT_EQ(game().occupiedCount(), 100);
    EXPECT_GE(handler.starts, 1);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(window->cell(k)->paintedCode(), game().colourOf(k)) << k;

    EXPECT_EQ(window->savingButton()->text(), "Сохранить игру");
    EXPECT_EQ(window->loadingButton()->text(), "Загрузить игру");
    EXPECT_EQ(window->recordsButton()->text(), "Таблица рекордов");
}

// The sounds come from one folder and the player's files go to another, as
// in an installed game.
TEST_F(GameWindowTest, SoundsAndSavedGamesUseTheirOwnFolders) {
    QTemporaryDir files, sounds;
    QFile(sounds.filePath("s2.wav")).open(QIODevice::WriteOnly);
    FakePlayer player;
    NamingPrompts prompts;
    prompts.name = "mine";
    GameWindowSeams seams;
    seams.player = &player;
    seams.pauser = &pauser;
    seams.random = &random;
    seams.clock = &clock;
    seams.prompts = &prompts;
    seams.screen = ScreenInfo{640, 480, 96};
    window = std::make_unique<GameWindow>(ProgramDirs{files.path(), sounds.path()}, seams);
    pauser.window = window.get();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->dirs().files, files.path());
    EXPECT_EQ(window->dirs().sounds, sounds.path());

    board({"1"});
    click(1);
    tick();
    tick();  // the ball shows again: cue s2
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(player.played.front(), QDir(sounds.path()).filePath("s2.wav"));

    QTest::mouseClick(window->savingButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Игра удачно сохранена!"});
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"mine.krb"});
    EXPECT_EQ(QDir(sounds.path()).entryList(QDir::Files), QStringList{"s2.wav"}) << "nothing is saved beside the sounds";
}

}  // namespace
}  // namespace krb::ui
