// The animated move in the real main window: a ball walks a long corridor,
// its frames played by the event loop at their 50 ms, and every cell's paint
// is timed. Reports the wall time of each move against n x 50 ms and the
// spread of the steps.
// Needs a display (run it under Xvfb; bench/run_all.sh does).
//
//   krb_move_bench [MOVES]       5 moves by default, 54 steps each

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <string>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <QPaintEvent>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/board_view.h"
#include "ui/game_window.h"
#include "start/qt_options.h"
#include "session/game_session.h"
#include "start/program.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time of every paint of a cell that shows a ball.
class PaintTimes : public QObject {
public:
    struct Paint {
        int cell;
        Clock::time_point at;
    };
    std::vector<Paint> paints;
    int target = 0;
    std::function<void()> arrived;  // the target painted with the ball

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* board = static_cast<krb::ui::BoardView*>(watched);
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            // The target first: the ball's arrival there ends the walk, even
            // when new balls are shown in the same frame.
            std::vector<int> shown;
            for (int k = 1; k <= krb::kCells; ++k)
                if (board->code(k) != 0 && region.intersects(board->cellRect(k))) shown.push_back(k);
            std::stable_partition(shown.begin(), shown.end(), [&](int k) { return k == target; });
            for (const int k : shown) {
                paints.push_back({k, Clock::now()});
                if (k == target && arrived) arrived();
            }
        }
        return false;
    }
};

// Walls in columns 2, 4, 6 and 8, open at the bottom and the top in turn:
// from the top left cell to the bottom right one the only way is a
// serpentine of 54 steps. The wall colours change from row to row, so no
// run of five stands anywhere.
krb::Position Corridor() {
    krb::Position position;
    for (int c : {2, 4, 6, 8}) {
        const bool openBelow = c % 4 == 2;
        for (int r = openBelow ? 1 : 2; r <= (openBelow ? 9 : 10); ++r)
            position.codes[krb::PoleOf(c, r)] = (r + c) % 5 + 1;
    }
    position.codes[krb::PoleOf(1, 1)] = krb::kRed;
    return position;
}

constexpr int kSteps = 54;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const double rank = p / 100.0 * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<size_t>(std::floor(rank));
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    krb::start::ChooseQtOptions();
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // The program's directory is this one, where the build put the cues:
    // the walk plays its step cue as in the game.
    krb::start::Program program(app);
    krb::session::GameSession& session = program.session();
    krb::ui::GameWindow& window = program.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window never appeared\n");
        return 1;
    }
    auto* board = window.findChild<krb::ui::BoardView*>(QStringLiteral("Pole"));
    auto at = [&](int k) { return board->cellRect(k).topLeft() + QPoint(10, 10); };
    PaintTimes times;
    times.target = krb::PoleOf(10, 10);
    board->installEventFilter(&times);

    std::vector<double> ratios, deviations;
    for (int m = 0; m < moves; ++m) {
        session.loadPosition(Corridor());
        QTest::qWait(300);
        QTest::mouseClick(board, Qt::LeftButton, {}, at(krb::PoleOf(1, 1)));
        times.paints.clear();
        const Clock::time_point clicked = Clock::now();
        // The rules run the whole turn inside the click; the event loop then
        // plays its frames until the ball is painted in the target cell.
        QTest::mouseClick(board, Qt::LeftButton, {}, at(krb::PoleOf(10, 10)));
        QEventLoop loop;
        times.arrived = [&] { loop.quit(); };
        QTimer::singleShot(kSteps * 50 * 2, &loop, &QEventLoop::quit);
        loop.exec();
        times.arrived = nullptr;

        // The arrivals: the first paint of each cell on the way that shows the
        // ball, in order, up to the target.
        std::vector<Clock::time_point> arrivals;
        int last = krb::PoleOf(1, 1);
        for (const auto& p : times.paints) {
            // A second paint of the cell the ball stands in (an expose, or the
            // start cell before the first step) is not an arrival.
            if (p.cell == last) continue;
            last = p.cell;
            arrivals.push_back(p.at);
            if (p.cell == krb::PoleOf(10, 10)) break;
        }
        if (static_cast<int>(arrivals.size()) != kSteps) {
            std::fprintf(stderr, "move %d: %zu steps painted, not %d:", m + 1, arrivals.size(), kSteps);
            for (const auto& p : times.paints) std::fprintf(stderr, " %d", p.cell);
            std::fprintf(stderr, "\n");
            return 1;
        }
        const double wall = Ms(arrivals.back() - clicked);
        ratios.push_back(wall / (kSteps * 50.0));
        Clock::time_point previous = clicked;
        std::string late;  // the steps more than 10 ms off their place, by how much
        for (size_t i = 0; i < arrivals.size(); ++i) {
            deviations.push_back(std::abs(Ms(arrivals[i] - previous) - 50.0));
            previous = arrivals[i];
            const double off = Ms(arrivals[i] - clicked) - 50.0 * static_cast<double>(i + 1);
            if (std::abs(off) > 10)
                late += " " + std::to_string(i + 1) + " (" + std::to_string(std::lround(off)) + " ms)";
        }
        std::printf("move %d: %d steps in %.1f ms (%.4f x %d ms)%s%s\n", m + 1, kSteps, wall, ratios.back(),
                    kSteps * 50, late.empty() ? "" : "; steps off their time:", late.c_str());
    }
    const double worstRatio = *std::max_element(ratios.begin(), ratios.end());
    const double p99 = Percentile(deviations, 99);
    const double worst = *std::max_element(deviations.begin(), deviations.end());
    std::printf("wall time / (n x 50 ms): median %.4f, worst %.4f (%s)\n", Percentile(ratios, 50), worstRatio,
                worstRatio <= 1.03 ? "meets <= 1.03" : "MISSES <= 1.03");
    std::printf("step jitter |step - 50 ms|: median %.2f ms, p99 %.2f ms, worst %.2f ms (%s)\n",
                Percentile(deviations, 50), p99, worst, p99 <= 5.0 ? "meets p99 <= 5 ms" : "MISSES p99 <= 5 ms");
    std::printf("sound toggle at the end: %s\n",
                window.findChild<QPushButton*>(QStringLiteral("Sound"))->isChecked() ? "on" : "off (no sound output)");
    return 0;
}
