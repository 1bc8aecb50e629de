#pragma once
// The main window with the game in progress behind it, its frames played on a
// clock the test moves by hand and its cues heard with the frames' time:
// the fixtures of the window's tests and of the frames' tests, which play
// through it. Clicks and keys go to the window as the desktop sends them, so
// they meet whatever holds them while a ball travels.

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
#include "tests/support/fake_player.h"
#include "tests/support/fakes.h"
#include "tests/support/found.h"
#include "ui/game_window.h"
#include "tests/ui/held_key.h"
#include "pictures/pictures.h"
#include "records/records_window.h"
#include "records/your_name.h"

namespace krb::ui::test {

using std::chrono::milliseconds;

// The frames' clock, moved on by the test. When a frame has been put on the
// screen and its pause begins, it notes what the screen shows.
class HandClock : public session::FrameClock {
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
class TimedPlayer : public sound::SoundPlayer {
public:
    const HandClock* clock = nullptr;
    std::vector<std::pair<QString, int>> played;  // file name, ms
    bool play(const QString& path) override {
        played.emplace_back(path.section('/', -1).toLower(), clock->ms());
        return true;
    }
};

// Answers the input box with `name` and takes every message box as read.
class NamingPrompts : public krb::widgets::Prompts {
public:
    std::string name;
    std::vector<std::string> messages;
    void message(const std::string& text, const std::string&, krb::widgets::Icon) override { messages.push_back(text); }
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string input(const std::string&, const std::string&) override { return name; }
};

class NoPrompts : public krb::widgets::Prompts {
public:
    void message(const std::string& text, const std::string&, krb::widgets::Icon) override {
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
inline int OnScreen(GameWindow& w, int k) {
    const auto* board = w.findChild<BoardView*>(QStringLiteral("Pole"));
    const auto* shot = dynamic_cast<const QImage*>(w.backingStore()->paintDevice());
    if (board == nullptr || shot == nullptr) return -1;
    const QRect cell = board->cellRect(k);
    const qreal dpr = shot->devicePixelRatio();
    const QPoint at = board->mapTo(&w, cell.topLeft()) * dpr;
    const int edge = static_cast<int>(std::ceil(3 * dpr));
    for (int code = 0; code <= 5; ++code) {
        const QImage picture = pictures::CellPicture(code, cell.size(), dpr).toImage();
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
inline std::string Painted(GameWindow& w) {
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
    std::unique_ptr<session::GameSession> session;
    std::unique_ptr<GameWindow> window;

    // A game and its window on `screen` whose cues all play (both files lie
    // in its directory) and are heard by `player`; the game keeps its
    // sounds in `sounds` and its files in `files`, this directory unless
    // given.
    void open(ScreenInfo screen = ScreenInfo{640, 480, 96, {}}, sound::SoundPlayer* player = nullptr,
              krb::widgets::Prompts* with = nullptr, QString files = {}, QString sounds = {}) {
        window.reset();
        session.reset();
        sound.clock = &frames;
        for (const char* name : {"s1.wav", "s2.wav"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        session = std::make_unique<session::GameSession>(session::SessionSeams{
            player ? player : &sound, sounds.isEmpty() ? dir.path() : sounds, &random, &clock, &frames});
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
            name += code != 0 ? pictures::BallName(code) + QStringLiteral(" шар") : QStringLiteral("пусто");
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

// What the desktop sends the main window when its close box is clicked.
inline void CloseBox(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

// Runs the event loop with the rest of the frames played from inside it, as
// the timer plays them, until the program ends; the loop's code, 7 when the
// program did not end within three seconds.
inline int PlayOutUntilTheEnd(HandClock& frames) {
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

}  // namespace krb::ui::test
