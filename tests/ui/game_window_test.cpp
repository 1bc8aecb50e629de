// The main window: its controls, its start-up, and a game played in it, with
// the frames of every animation played on a clock the tests move by hand.
// Clicks and keys go to the window as the desktop sends them, so they meet
// whatever holds them while a ball travels.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "ui/about_pr.h"
#include "tests/board/board_helpers.h"
#include "ui/board_view.h"
#include "tests/ui/fake_player.h"
#include "tests/support/fakes.h"
#include "tests/support/found.h"
#include "ui/game_window.h"
#include "tests/ui/held_key.h"
#include "ui/pictures.h"
#include "records/record.h"
#include "records/your_name.h"

namespace krb::ui {
namespace {

using std::chrono::milliseconds;

// The frames' clock, moved on by the test. When a frame has been put on the
// screen and its pause begins, it notes what the screen shows.
class HandClock : public FrameClock {
public:
    TimePoint origin{};
    TimePoint now_{};
    std::function<void()> due;
    TimePoint deadline{};
    std::vector<int> deadlines;        // ms from the origin, each wake asked for
    std::function<void()> pauseBegins;  // called as each pause begins

    TimePoint now() const override { return now_; }
    void wakeAt(TimePoint at, std::function<void()> call) override {
        deadline = at;
        due = std::move(call);
        deadlines.push_back(static_cast<int>((at - origin) / milliseconds(1)));
        if (pauseBegins) pauseBegins();
    }
    void cancel() override { due = {}; }
    int ms() const { return static_cast<int>((now_ - origin) / milliseconds(1)); }
    bool waiting() const { return static_cast<bool>(due); }
    // The timer fires `late` ms after the deadline.
    void fire(int late = 0) {
        now_ = deadline + milliseconds(late);
        std::exchange(due, {})();
    }
    void runOut() {
        while (waiting()) fire();
    }
};

// Keeps every cue played with the frames' time it was played at.
class TimedPlayer : public SoundPlayer {
public:
    const HandClock* clock = nullptr;
    std::vector<std::pair<QString, int>> played;  // file name, ms
    bool play(const QString& path) override {
        played.emplace_back(path.section('/', -1).toLower(), clock->ms());
        return true;
    }
};

// Answers the input box with `name` and takes every message box as read.
class NamingPrompts : public krb::Prompts {
public:
    std::string name;
    std::vector<std::string> messages;
    void message(const std::string& text, const std::string&, krb::Icon) override { messages.push_back(text); }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string input(const std::string&, const std::string&) override { return name; }
};

class NoPrompts : public krb::Prompts {
public:
    void message(const std::string& text, const std::string&, krb::Icon) override {
        ADD_FAILURE() << "a message: " << text;
    }
    bool askYesNo(const std::string& text, const std::string&) override {
        ADD_FAILURE() << "a question: " << text;
        return false;
    }
    std::string input(const std::string& prompt, const std::string&) override {
        ADD_FAILURE() << "an input box: " << prompt;
        return {};
    }
};

// What the screen shows of cell k: the code whose picture the window's
// backing store holds inside the cell's edge (the keyboard's cursor lies in
// the edge), -1 for none. It is what was last painted there, not what the
// board would paint now.
int OnScreen(GameWindow& w, int k) {
    const auto* board = w.findChild<BoardView*>(QStringLiteral("Pole"));
    const auto* shot = dynamic_cast<const QImage*>(w.backingStore()->paintDevice());
    if (board == nullptr || shot == nullptr) return -1;
    const QRect cell = board->cellRect(k);
    const qreal dpr = shot->devicePixelRatio();
    const QPoint at = board->mapTo(&w, cell.topLeft()) * dpr;
    const int edge = static_cast<int>(std::ceil(3 * dpr));
    for (int code = 0; code <= 5; ++code) {
        const QImage picture = CellPicture(code, cell.size(), dpr).toImage();
        bool same = true;
        for (int y = edge; same && y < picture.height() - edge; ++y)
            for (int x = edge; same && x < picture.width() - edge; ++x)
                same = shot->pixel(at + QPoint(x, y)) == picture.pixel(x, y);
        if (same) return code;
    }
    return -1;
}

// What the screen showed at one moment: every cell's code on the screen as
// the rows of Rig::board(), '-' for a cell that shows none.
std::string Painted(GameWindow& w) {
    std::string rows;
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c) {
            const int code = OnScreen(w, krb::PoleOf(c, r));
            rows += code < 0 ? '-' : code == 0 ? '.' : static_cast<char>('0' + code);
        }
        rows += '/';
    }
    return rows;
}

class GameWindowTest : public ::testing::Test {
protected:
    krb::test::ScriptedRandom random;
    krb::test::FixedClock clock;
    NoPrompts prompts;
    HandClock frames;
    TimedPlayer sound;
    QTemporaryDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<GameWindow> window;

    // A game and its window on `screen` whose cues all play (both files lie
    // in its directory) and are heard by `player`; the game keeps its
    // sounds in `sounds` and its files in `files`, this directory unless
    // given.
    void open(ScreenInfo screen = ScreenInfo{640, 480, 96, {}}, SoundPlayer* player = nullptr,
              krb::Prompts* with = nullptr, QString files = {}, QString sounds = {}) {
        window.reset();
        session.reset();
        sound.clock = &frames;
        for (const char* name : {"s1.wav", "s2.wav"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        session = std::make_unique<GameSession>(SessionSeams{player ? player : &sound,
                                                             sounds.isEmpty() ? dir.path() : sounds, &random,
                                                             &clock, &frames});
        window = std::make_unique<GameWindow>(*session, with ? *with : prompts,
                                              files.isEmpty() ? dir.path() : files, screen);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        sound.played.clear();
    }

    void SetUp() override { open(); }

    const krb::Game& game() { return session->game(); }
    // A score as a loaded game would bring it, with the board as it is.
    void setScore(const std::string& score) {
        krb::Position position = game().position();
        position.score = score;
        session->loadPosition(position);
        QCoreApplication::processEvents();
    }

    template <class W = QWidget>
    W* control(const QString& name) {
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // A window of the game that lies outside the main window's children.
    template <class W>
    static W* topLevel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w)) return found;
        return nullptr;
    }
    BoardView* view() { return control<BoardView>("Pole"); }
    // Cell k's place in the window.
    QRect cellGeometry(int k) { return view()->cellRect(k).translated(view()->pos()); }
    int onScreen(int k) { return OnScreen(*window, k); }
    QTimer* timer1() { return session->findChild<QTimer*>("Timer1"); }
    QString scoreText() { return control<QLabel>("Score")->text(); }

    // Ten rows from the top, one character a column: '.' empty, '1'..'5' a
    // ball; on the screen once the event loop has run.
    void board(const std::vector<std::string>& rows) {
        session->loadPosition(krb::test::BoardOf(rows, game().score()));
        QCoreApplication::processEvents();
    }

    // A click as the desktop sends it: to the window, where the widget lies.
    static void ClickOn(QWidget* w, QPoint at) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), at));
    }
    void click(int k) { ClickOn(view(), view()->cellRect(k).topLeft() + QPoint(4, 4)); }
    void press(const char* button) {
        auto* b = control<QPushButton>(button);
        ClickOn(b, b->rect().center());
    }
    void tick() { QMetaObject::invokeMethod(timer1(), "timeout"); }
    bool timerOn() { return timer1()->isActive(); }
    int shown(int k) { return view()->code(k); }
};

// --- The game in progress without a window ---------------------------------------

// Every seam left out: the game's own random numbers, no sound, the steady
// clock; no window to show the frames or to hide.
TEST(GameSession, PlaysWithEverySeamLeftOutAndNoWindow) {
    GameSession session;
    EXPECT_EQ(session.game().occupiedCount(), 3) << "a game dealt at once";
    EXPECT_EQ(session.window(), nullptr);
    int ball = 1;
    while (session.game().isEmpty(ball)) ++ball;
    session.click(ball);
    EXPECT_EQ(session.game().startPole(), ball);
    auto* timer1 = session.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive()) << "the selected ball blinks";
    session.suspend(krb::Away::Disabled);
    EXPECT_FALSE(timer1->isActive());
    session.resume(true);
    EXPECT_TRUE(timer1->isActive()) << "and blinks again";
    EXPECT_FALSE(session.busy()) << "a selection plays no pause";
    session.newGame();
    EXPECT_EQ(session.game().startPole(), 0);
    EXPECT_FALSE(timer1->isActive());
}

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
    const QColor g = GroundColour();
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

// --- Frames: each on the screen at its time, with its cues ------------------------

struct Shot {
    int ms;             // when the frame went to the screen
    std::string board;  // what the cells showed then (Painted)
    std::string score;
};

// Plays a turn's frames out, noting the screen as each frame's pause begins
// and once the last frame is shown. Also checks every pause begins with all
// of its frame on the screen: the painted code of every cell is the code it
// holds.
class FrameTest : public GameWindowTest {
protected:
    std::vector<Shot> shots;
    int unpainted = 0;

    // Every paint of a cell: when, which, what it showed.
    struct Paint {
        int ms, cell, code;
        bool operator==(const Paint&) const = default;
    };
    class PaintLog : public QObject {
    public:
        const HandClock* clock = nullptr;
        const BoardView* board = nullptr;
        std::vector<Paint> paints;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o == board) {
                const QRegion& region = static_cast<QPaintEvent*>(e)->region();
                for (int k = 1; k <= 100; ++k)
                    if (region.intersects(board->cellRect(k))) paints.push_back({clock->ms(), k, board->code(k)});
            }
            return false;
        }
    } painted;
    // The place in the log of a paint of `cell` showing `code`, from `from` on; -1 if none.
    int paintOf(int cell, int code, int from = 0) {
        for (int i = from; i < static_cast<int>(painted.paints.size()); ++i)
            if (painted.paints[i].cell == cell && painted.paints[i].code == code) return i;
        return -1;
    }

    void watch() {
        painted.clock = &frames;
        painted.paints.clear();
        painted.board = view();
        view()->installEventFilter(&painted);
        shots.clear();
        frames.origin = frames.now_;
        frames.deadlines.clear();
        frames.pauseBegins = [this] { note(); };
    }
    void note() {
        shots.push_back({frames.ms(), Painted(*window), scoreText().toStdString()});
        for (int k = 1; k <= 100; ++k) unpainted += onScreen(k) != shown(k);
        heard.push_back(hear());
    }

    // What a screen reader hears of the board as a frame is shown: the cells
    // heard as selected, and every cell whose name is not what it shows (a
    // selected ball the blink hides is heard as `hiddenBall`).
    struct Heard {
        std::vector<int> selected;
        std::vector<std::string> wrong;
    };
    std::vector<Heard> heard;
    int hiddenBall = 0;
    Heard hear() {
        Heard h;
        for (int k = 1; k <= 100; ++k) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view())->child(k - 1);
            const bool selected = a->state().selected;
            if (selected) h.selected.push_back(k);
            int code = onScreen(k);
            if (code == 0 && selected) code = hiddenBall;
            QString name = QStringLiteral("Клетка %1, %2: ").arg(krb::ColumnOf(k)).arg(krb::RowOf(k));
            name += code != 0 ? BallName(code) + QStringLiteral(" шар") : QStringLiteral("пусто");
            if (selected) name += QStringLiteral(", выбран");
            if (a->text(QAccessible::Name) != name)
                h.wrong.push_back((a->text(QAccessible::Name) + " (shows " + name + ")").toStdString());
        }
        return h;
    }
    void playOut(int late = 0) {
        while (frames.waiting()) frames.fire(late);
        note();
        frames.pauseBegins = nullptr;
    }
    static std::string Rows(std::vector<std::string> rows) {
        std::string out;
        rows.resize(10);
        for (std::string& row : rows) out += row.append(10 - row.size(), '.') + '/';
        return out;
    }
    std::vector<int> cueTimes(const char* file) {
        std::vector<int> at;
        for (const auto& [name, ms] : sound.played)
            if (name == file) at.push_back(ms);
        return at;
    }
};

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

// What the desktop sends the main window when its close box is clicked.
void CloseBox(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Runs the event loop with the rest of the frames played from inside it, as
// the timer plays them, until the program ends; the loop's code, 7 when the
// program did not end within three seconds.
int PlayOutUntilTheEnd(HandClock& frames) {
    QTimer rest;
    rest.setSingleShot(true);
    QObject::connect(&rest, &QTimer::timeout, [&] {
        frames.pauseBegins = nullptr;
        while (frames.waiting()) frames.fire();
    });
    rest.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(3000);
    return QCoreApplication::exec();
}

// The window must end the program itself, not Qt once its last window is closed.
class NoQuitOnClose {
public:
    NoQuitOnClose() { QApplication::setQuitOnLastWindowClosed(false); }
    ~NoQuitOnClose() { QApplication::setQuitOnLastWindowClosed(was_); }

private:
    bool was_ = QApplication::quitOnLastWindowClosed();
};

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
    static krb::YourName* yourName() { return krb::test::ShownWindow<krb::YourName>("YourName"); }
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

    krb::YourName* name = yourName();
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
            EXPECT_TRUE(window->findChildren<krb::YourName*>().isEmpty())
                << c.what << ": the name was asked for after the close box";
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("records"))) << c.what << ": nothing written";
        window->removeEventFilter(&going);
    }
}

// --- Sound -------------------------------------------------------------------

TEST_F(GameWindowTest, AFailedPlayTurnsTheSoundToggleOff) {
    test::FakePlayer player;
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
    test::FakePlayer player;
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
        auto* table = krb::test::ShownWindow<krb::Record>("Record");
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
