// The main window: its controls, its start-up, its commands, the sound
// toggle and the about dialog, with a game played in it.

#include <gtest/gtest.h>

#include <QAction>
#include <QStyle>
#include <QStyleOptionButton>

#include "tests/ui/game_window_fixture.h"

namespace krb::ui {
namespace {

using namespace krb::ui::test;

// --- The window and its controls ---------------------------------------------

TEST_F(GameWindowTest, EveryControlAtItsPlaceOnTheDesignScreen) {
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
    auto* soundToggle = control<QPushButton>("Sound");
    EXPECT_TRUE(soundToggle->isCheckable());
    EXPECT_TRUE(soundToggle->isChecked()) << "sound is on at start";
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(timer1()->interval(), 200);

    // The cells tile a gapless grid from the template's place, 456 x 468 twips each.
    EXPECT_EQ(cellGeometry(1), QRect(8, 8, 30, 31));
    EXPECT_EQ(cellGeometry(100), QRect(282, 289, 30, 31));
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->geometry(), QRect(8, 8, 304, 312)) << "the board covers its cells and no more";
    for (int k = 1; k <= 100; ++k) {
        const QRect g = cellGeometry(k);
        if (krb::RowOf(k) < 10) {
            EXPECT_EQ(cellGeometry(k + 1).top(), g.bottom() + 1) << k;
        }
        if (krb::ColumnOf(k) < 10) {
            EXPECT_EQ(cellGeometry(k + 10).left(), g.right() + 1) << k;
        }
        // A click anywhere in a cell lands on that cell.
        for (const QPoint p : {g.topLeft(), g.bottomRight(), g.center()})
            EXPECT_EQ(view()->cellAt(view()->mapFrom(window.get(), p)), k) << k;
    }
}

TEST_F(GameWindowTest, StartUpDealsANewGame) {
    EXPECT_EQ(game().occupiedCount(), 3);
    EXPECT_EQ(game().startPole(), 0);
    EXPECT_EQ(game().colorOfShar(), 0);
    EXPECT_EQ(game().nearOffset(1), -11) << "the offsets are filled before the first giving";
    for (int k = 1; k <= 100; ++k) {
        EXPECT_EQ(shown(k), game().colourOf(k)) << k;
        EXPECT_EQ(onScreen(k), game().colourOf(k)) << k;
    }
    EXPECT_EQ(random.seeds, std::vector<double>{clock.now});
}

TEST_F(GameWindowTest, FittedToAScreenAQuarterLarger) {
    open(ScreenInfo{800, 600, 96, {}});
    // The template becomes 570 x 585 twips, 38 x 39 pixels, and so does every cell.
    for (int k : {1, 2, 11, 55, 100}) EXPECT_EQ(cellGeometry(k).size(), QSize(38, 39)) << k;
    EXPECT_EQ(cellGeometry(1).topLeft(), QPoint(10, 10));
    // 8831 x 6093 twips.
    EXPECT_EQ(window->size(), QSize(589, 406));
    EXPECT_EQ(control("Frame1")->geometry(), QRect(400, 0, 181, 401));
    EXPECT_EQ(control("ExitPr")->geometry(), QRect(10, 360, 161, 31));
    // Centred on the room the desktop leaves.
    open(ScreenInfo{800, 600, 96, QRect(0, 40, 800, 560)});
    EXPECT_EQ(window->pos(), QRect(0, 40, 800, 560).center() - QPoint(589 / 2, 406 / 2));
}

TEST_F(GameWindowTest, TwipsFollowTheLogicalDpi) {
    open(ScreenInfo{1280, 960, 192, {}});  // 7.5 twips a pixel; the same 9600 x 7200 twips
    EXPECT_EQ(window->size(), QSize(942, 650));
    EXPECT_EQ(cellGeometry(1), QRect(16, 16, 61, 62));
}

// --- Other screens: fitted again, and small ones ------------------------------------

// What the window shows of its fitting: the size, every named control's place
// and font, and the cells.
struct Fitting {
    QSize size;
    std::map<QString, std::pair<QRect, qreal>> controls;
    std::vector<QRect> cells;
    bool operator==(const Fitting&) const = default;
};

Fitting FittingOf(QWidget& window, BoardView& board) {
    Fitting f{window.size(), {}, {}};
    for (QWidget* w : window.findChildren<QWidget*>())
        if (!w->objectName().isEmpty()) f.controls[w->objectName()] = {w->geometry(), w->font().pointSizeF()};
    for (int k = 1; k <= 100; ++k) f.cells.push_back(board.cellRect(k));
    return f;
}

// Moved to a screen of another size or DPI, the window is fitted for it just
// as if it had started there; back on the first screen it is as it was.
TEST_F(GameWindowTest, FittedAgainForAnotherScreenAsIfStartedThereAndBackAsItWas) {
    const ScreenInfo design{640, 480, 96, {}};
    const Fitting first = FittingOf(*window, *view());
    for (const ScreenInfo& other : {ScreenInfo{1920, 1080, 96, {}}, ScreenInfo{1280, 960, 192, {}},
                                    ScreenInfo{800, 450, 96, {}}, ScreenInfo{320, 240, 96, {}}}) {
        const std::string name = std::to_string(other.widthPx) + "x" + std::to_string(other.heightPx) + "@" +
                                 std::to_string(int(other.logicalDpi));
        open(other);
        const Fitting there = FittingOf(*window, *view());
        open(design);
        window->fitTo(other);
        EXPECT_EQ(FittingOf(*window, *view()), there) << name;
        window->fitTo(design);
        EXPECT_EQ(FittingOf(*window, *view()), first) << "back from " << name;
    }
}

// Whether a pixel belongs to a ball's body: of another hue than the grey
// ground, or much darker than it; not the ground in the ball's soft shadow,
// which only darkens it a little.
bool OfABall(const QColor& c) {
    const QColor g = widgets::GroundColour();
    // Nor the keyboard's cursor, a plain near-black frame.
    const int top = std::max({c.red(), c.green(), c.blue()}), bottom = std::min({c.red(), c.green(), c.blue()});
    if (top < 48 && top - bottom < 8) return false;
    const int dr = c.red() - g.red(), dg = c.green() - g.green(), db = c.blue() - g.blue();
    const int hue = std::max({std::abs(dr - dg), std::abs(dg - db), std::abs(dr - db)});
    return hue > 25 || c.lightness() < g.lightness() / 2;
}

// The box of a ball's body in a cell, inside its edge.
QRect BallBox(const QImage& shot, const QRect& cell) {
    QRect box;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            if (OfABall(shot.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// On a screen smaller than the design's, the cells are smaller than the
// balls' pictures: each ball is drawn smaller, whole and round at its
// cell's top left; the title picture shows the same part of itself as on the
// design's screen; every caption stays whole in a smaller font. On the
// design's screen and larger ones the fonts are the window's own.
TEST_F(GameWindowTest, OnASmallScreenEveryBallCaptionAndTheTitleStayWhole) {
    for (const ScreenInfo& screen : {ScreenInfo{800, 450, 96, {}}, ScreenInfo{427, 320, 96, {}},
                                     ScreenInfo{320, 240, 96, {}}, ScreenInfo{640, 480, 96, {}},
                                     ScreenInfo{1920, 1080, 96, {}}}) {
        const std::string name = std::to_string(screen.widthPx) + "x" + std::to_string(screen.heightPx);
        const bool small = screen.heightPx < 480;
        open(screen);
        board({"1........5", "..........", "....3.....", "..........", "..........", "..........", "..........",
               "..........", "..........", "2........4"});
        const QImage shot = view()->grab().toImage();
        for (int k : {1, 10, 91, 100, 43}) {
            const QRect cell = view()->cellRect(k);
            const QRect box = BallBox(shot, cell);
            ASSERT_FALSE(box.isEmpty()) << name << " cell " << k;
            // Round: as wide as high (its soft shadow to the lower right
            // may add a pixel), and ground at its box's corner. A ball cut
            // flat by its cell is lower than wide; one cut to a quarter fills
            // its box's corner.
            EXPECT_LE(std::abs(box.width() - box.height()), 2) << name << " cell " << k;
            EXPECT_FALSE(OfABall(shot.pixelColor(box.bottomRight()))) << name << " cell " << k << ": cut by the cell";
            // At the cell's top left, as large as the cell lets it be: its
            // own size (26 x 27 here) by the cell's shortfall from 30 x 31.
            EXPECT_LE(box.left() - cell.left(), 4) << name << " cell " << k;
            const double scale = std::min({1.0, cell.width() / 30.0, cell.height() / 31.0});
            EXPECT_NEAR(box.width(), 26 * scale, 2) << name << " cell " << k;
        }
        if (!small) {
            EXPECT_EQ(BallBox(shot, view()->cellRect(1)).size(), QSize(26, 27)) << name << ": the ball's own size";
        }
        // The title's red ball, where it lies in the part the design's box
        // shows (17, 62 of its 127 x 95).
        auto* title = control<QFrame>("Picture1");
        const QImage titleShot = title->grab().toImage();
        const QRect inside = title->contentsRect();
        const double scale = std::min({1.0, inside.width() / 127.0, inside.height() / 95.0});
        const QColor red = titleShot.pixelColor(inside.topLeft() + QPoint(int(17 * scale), int(62 * scale)));
        EXPECT_GT(red.red(), red.green() + 60) << name << ": the title's red ball";
        EXPECT_GT(red.red(), red.blue() + 60) << name << ": the title's red ball";

        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            QStyleOptionButton option;
            option.initFrom(b);
            const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
            const QFontMetrics m(b->font());
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            EXPECT_LE(m.horizontalAdvance(b->text()) + icon, room.width()) << name << " " << b->text().toStdString();
            EXPECT_LE(m.height(), room.height()) << name << " " << b->text().toStdString();
            if (!b->icon().isNull()) {
                EXPECT_LE(b->iconSize().height(), room.height()) << name << " " << b->text().toStdString();
            }
            if (!small) {
                EXPECT_EQ(b->font().pointSizeF(), 8.0) << name << " " << b->text().toStdString();
            }
        }
        for (QLabel* l : window->findChildren<QLabel*>()) {
            const QFontMetrics m(l->font());
            EXPECT_LE(m.horizontalAdvance(l->text()) + std::max(0, l->indent()), l->contentsRect().width())
                << name << " " << l->text().toStdString();
            EXPECT_LE(m.height(), l->contentsRect().height()) << name << " " << l->text().toStdString();
            if (!small) {
                EXPECT_EQ(l->font().pointSizeF(), 8.0) << name << " " << l->text().toStdString();
            }
        }
    }
}

// --- Clicks and ticks: handlers without a pause are one frame, at once ------------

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
        EXPECT_EQ(game().startPole(), c.startPole) << c.what;
        EXPECT_EQ(timerOn(), c.timer) << c.what;
        for (const auto& [k, code] : c.cells) {
            EXPECT_EQ(shown(k), code) << c.what << ": cell " << k;
            EXPECT_EQ(onScreen(k), code) << c.what << ": painted " << k;
        }
        EXPECT_EQ(game().occupiedCount(), 3) << c.what << ": no new balls";
        EXPECT_FALSE(frames.waiting()) << c.what << ": no pause, no frame to come";
    }
}

TEST_F(GameWindowTest, BlinkHidesAndShowsTheBallWithTheStepCue) {
    board({"1"});
    tick();
    EXPECT_TRUE(sound.played.empty()) << "a tick with nothing selected changes nothing";
    click(1);
    ASSERT_TRUE(timerOn());
    tick();
    EXPECT_EQ(onScreen(1), 0) << "hidden, on the screen at once";
    EXPECT_TRUE(sound.played.empty());
    tick();
    EXPECT_EQ(onScreen(1), 1) << "shown again";
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_FALSE(frames.waiting());
    // The real timer ticks by itself.
    QSignalSpy ticks(timer1(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(onScreen(1), 0);
}

TEST_F(GameWindowTest, ExitAndTheCloseBoxEndTheProgramAtOnce) {
    const NoQuitOnClose noQuit;
    for (const auto& act : std::vector<std::function<void()>>{
             [&] { press("ExitPr"); }, [&] { window->close(); }}) {
        open();
        QTimer::singleShot(0, act);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(3000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
}

// --- Sound -------------------------------------------------------------------

// Every command is one action of the main window (the sound's is the game in
// progress's own checkable one): its button shows it and triggers it.
TEST_F(GameWindowTest, EveryCommandIsAnActionItsButtonShows) {
    const struct {
        const char* button;
        const char* text;
        QKeySequence key;
    } commands[] = {
        {"NewGame", "Новая игра", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Records", "Таблица рекордов", QKeySequence()},
        {"Saving", "Сохранить игру", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Loading", "Загрузить игру", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"About", "О программе", QKeySequence(Qt::Key_F1)},
        {"ExitPr", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& c : commands) {
        QAction* action = nullptr;
        for (QAction* a : window->actions())
            if (a->text() == QString::fromUtf8(c.text)) action = a;
        ASSERT_NE(action, nullptr) << c.text;
        EXPECT_EQ(action->shortcut(), c.key) << c.text;
        auto* button = control<QPushButton>(c.button);
        EXPECT_EQ(button->text(), action->text());
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << c.text << ": the button follows its action";
        action->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << c.text;
    }
    // "Звуки": one checkable action, the one the cues follow.
    auto* toggle = control<QPushButton>("Sound");
    QAction& sound = session->soundSwitch();
    EXPECT_TRUE(sound.isCheckable());
    EXPECT_EQ(toggle->text(), sound.text());
    sound.setChecked(false);
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(sound.isChecked()) << "a click on the button turns the action on";
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(sound.isChecked());
    EXPECT_FALSE(toggle->isChecked());
    // The records table's action opens the table as its button does.
    for (QAction* a : window->actions())
        if (a->text() == QStringLiteral("Таблица рекордов")) a->trigger();
    auto* table = krb::test::ShownWindow<krb::records::RecordsWindow>("Record");
    ASSERT_NE(table, nullptr);
    QTest::mouseClick(krb::test::Control<QPushButton>(table, "Ok"), Qt::LeftButton);
}

TEST_F(GameWindowTest, AFailedPlayTurnsTheSoundToggleOff) {
    krb::test::FakePlayer player;
    player.result = false;
    open(ScreenInfo{640, 480, 96, {}}, &player);
    auto* toggle = control<QPushButton>("Sound");
    board({"1"});
    click(1);
    tick();
    tick();  // the ball shows again: cue s2
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(player.played.front().endsWith("/s2.wav"));
    EXPECT_FALSE(toggle->isChecked());
    tick();
    tick();
    EXPECT_EQ(player.played.size(), 1) << "silent until the player turns the sound on";
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    player.result = true;
    tick();
    tick();
    EXPECT_EQ(player.played.size(), 2);
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(GameWindowTest, TheToggleSilencesTheCues) {
    QFile::remove(dir.filePath("s2.wav"));
    QFile(dir.filePath("S2.WAV")).open(QIODevice::WriteOnly);
    auto* toggle = control<QPushButton>("Sound");
    board({"1"});
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_FALSE(toggle->isChecked());
    click(1);
    tick();
    tick();
    EXPECT_TRUE(sound.played.empty());
    QTest::mouseClick(toggle, Qt::LeftButton);
    tick();
    tick();
    EXPECT_EQ(sound.played.size(), 1u) << "the file's letter case does not matter";
}

// The sounds come from one folder and the player's files go to another, as
// in an installed game.
TEST_F(GameWindowTest, SoundsAndSavedGamesUseTheirOwnFolders) {
    QTemporaryDir files, sounds;
    QFile(sounds.filePath("s2.wav")).open(QIODevice::WriteOnly);
    krb::test::FakePlayer player;
    NamingPrompts naming;
    naming.name = "mine";
    open(ScreenInfo{}, &player, &naming, files.path(), sounds.path());

    board({"1"});
    click(1);
    tick();
    tick();  // the ball shows again: cue s2
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(player.played.front(), QDir(sounds.path()).filePath("s2.wav"));

    press("Saving");
    EXPECT_EQ(naming.messages, std::vector<std::string>{"Игра удачно сохранена!"});
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"mine.krb"});
    EXPECT_EQ(QDir(sounds.path()).entryList(QDir::Files), QStringList{"s2.wav"})
        << "nothing is saved beside the sounds";
}

// --- Keys held down ---------------------------------------------------------------

// A button pressed by a key held down acts once: "Новая игра" deals once,
// and "Таблица рекордов" opens the table, whose OK has the keyboard, without
// the repeats pressing that OK and closing it again.
TEST_F(GameWindowTest, AKeyHeldOnAButtonPressesItOnce) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The repeats marked as such, and unmarked, as a busy desktop may send them.
    for (const bool marked : {true, false}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            auto* newGame = control<QPushButton>("NewGame");
            QSignalSpy deals(newGame, &QPushButton::clicked);
            newGame->setFocus();
            test::HoldKey(key, Qt::NoModifier, 5, marked);
            EXPECT_EQ(deals.count(), 1) << key << (marked ? "" : ", repeats unmarked");
        }
        control<QPushButton>("Records")->setFocus();
        test::HoldKey(Qt::Key_Return, Qt::NoModifier, 5, marked);
        auto* table = krb::test::ShownWindow<krb::records::RecordsWindow>("Record");
        ASSERT_NE(table, nullptr) << "the table is still up" << (marked ? "" : ", repeats unmarked");
        EXPECT_FALSE(window->isVisible());
        QTest::mouseClick(krb::test::Control<QPushButton>(table, "Ok"), Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
}

// --- About ---------------------------------------------------------------------

TEST_F(GameWindowTest, AboutHidesTheWindowWhileTheBlinkGoesOn) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        open();
        board({"1"});
        click(1);
        press("About");
        auto* about = topLevel<AboutPr>();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        EXPECT_FALSE(about->isModal());
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(timerOn()) << "the about command leaves the blink running";
        tick();
        tick();
        EXPECT_EQ(sound.played.size(), 1u) << "the cue sounds in the hidden window";

        QTest::keyClick(about, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(topLevel<AboutPr>(), nullptr) << key;
        EXPECT_TRUE(window->isVisible()) << key;
        EXPECT_TRUE(window->isEnabled()) << key;
        EXPECT_TRUE(timerOn()) << key;
    }
}

TEST_F(GameWindowTest, TheAboutDialogsTextsAndLayout) {
    press("About");
    auto* about = topLevel<AboutPr>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->objectName(), "AboutPr");
    EXPECT_EQ(about->windowTitle(), "О программе");
    EXPECT_EQ(about->size(), QSize(382, 161));
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(about->windowFlags() & Qt::CustomizeWindowHint);
    auto* lblTitle = krb::test::Control<QLabel>(about, "lblTitle");
    auto* lblDescription = krb::test::Control<QLabel>(about, "lblDescription");
    auto* cmdOK = krb::test::Control<QPushButton>(about, "cmdOK");
    EXPECT_EQ(lblTitle->text(),
              "Программа \"Кромбики\". Главная задача этой игры: заработать  как можно больше очков. Для этого, "
              "нужно удалять кромбики с поля. Удаляться они будут, только при условии, что по вертикали, "
              "горизонтали или диагонали расположены подряд более четырех кромбиков одинакового цвета.");
    EXPECT_TRUE(lblTitle->wordWrap());
    EXPECT_EQ(lblDescription->text(), "Програмист: Команда Кромбиков");
    EXPECT_EQ(cmdOK->text(), "OK");
    EXPECT_TRUE(cmdOK->isDefault());
    EXPECT_EQ(lblTitle->geometry(), QRect(8, 16, 361, 80));
    EXPECT_EQ(cmdOK->geometry(), QRect(72, 128, 228, 23));
    // The title's box runs under the credit line by design: its wrapped text
    // must end above it, in a font that is still readable.
    const QRect needed = QFontMetrics(lblTitle->font())
                             .boundingRect(QRect(0, 0, lblTitle->width(), 100000), Qt::TextWordWrap,
                                           lblTitle->text());
    EXPECT_LE(lblTitle->y() + needed.height(), lblDescription->y());
    EXPECT_GE(lblTitle->font().pointSizeF(), 7.0);
    EXPECT_LE(QFontMetrics(lblDescription->font()).horizontalAdvance(lblDescription->text()),
              lblDescription->width());
    // The etched line: grey over white, 112 pixels down.
    const QImage shot = about->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 112), QColor(128, 128, 128));
    EXPECT_EQ(shot.pixelColor(100, 113), QColor(255, 255, 255));
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace krb::ui
