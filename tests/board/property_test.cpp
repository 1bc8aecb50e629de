// Checks over many seeded random boards, against scans and searches written
// here independently of the game's own: a sweep leaves no run behind and
// takes only balls that stood in a run; a walk is a shortest free path and
// breaks ties right, left, below, above.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>

#include "tests/board/board_helpers.h"

namespace krb::test {
namespace {

using Board = std::array<int, 101>;  // colour codes of cells 1..100

Board ReadBoard(const Game& game) {
    Board b{};
    for (int k = 1; k <= 100; ++k) b[k] = game.colourOf(k);
    return b;
}

void WriteBoard(Rig& rig, const Board& b) {
    for (int k = 1; k <= 100; ++k) rig.game.put(k, b[k]);
    rig.rec.log.clear();
}

int At(const Board& b, int c, int r) {
    return c >= 1 && c <= 10 && r >= 1 && r <= 10 ? b[(c - 1) * 10 + r] : 0;
}

// Every cell that lies in a line of five or more equal balls, in any of the
// four directions.
std::array<bool, 101> CellsInRuns(const Board& b) {
    std::array<bool, 101> in{};
    const int dirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) {
            const int s = At(b, c, r);
            if (s == 0) continue;
            for (const auto& d : dirs) {
                if (At(b, c - d[0], r - d[1]) == s) continue;  // not the first cell of its line
                int n = 0;
                while (At(b, c + n * d[0], r + n * d[1]) == s) ++n;
                if (n >= 5)
                    for (int i = 0; i < n; ++i) in[(c + i * d[0] - 1) * 10 + r + i * d[1]] = true;
            }
        }
    return in;
}

Board RandomBoard(std::mt19937& gen, double density, int colours) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> colour(1, colours);
    Board b{};
    for (int k = 1; k <= 100; ++k) b[k] = u(gen) < density ? colour(gen) : 0;
    return b;
}

TEST(SweepProperty, NoRunLeftAndOnlyRunBallsTaken) {
    std::mt19937 gen(20240611);
    int boardsWithRuns = 0;
    for (int i = 0; i < 400; ++i) {
        // Few colours and a full-ish board, so that runs, crossings and long
        // runs turn up often.
        const Board before = RandomBoard(gen, 0.55 + 0.4 * (i % 5) / 4.0, 2 + i % 3);
        Rig rig;
        WriteBoard(rig, before);
        rig.game.setScore("0");
        rig.rec.log.clear();
        LeaveMoved(rig);

        rig.game.DelShar();

        const Board after = ReadBoard(rig.game);
        const auto runsAfter = CellsInRuns(after);
        const auto runsBefore = CellsInRuns(before);
        int cleared = 0;
        bool anyRun = false;
        for (int k = 1; k <= 100; ++k) {
            ASSERT_FALSE(runsAfter[k]) << "board " << i << ": cell " << k << " still in a run";
            anyRun = anyRun || runsBefore[k];
            if (after[k] != before[k]) {
                ASSERT_EQ(after[k], 0) << "board " << i << ": cell " << k << " changed colour";
                ASSERT_TRUE(runsBefore[k]) << "board " << i << ": cell " << k << " stood in no run";
                ++cleared;
            }
        }
        boardsWithRuns += anyRun;
        EXPECT_EQ(rig.game.score(), std::to_string(2 * cleared)) << "board " << i;
        EXPECT_EQ(rig.rec.count(Event::Pause), cleared) << "board " << i;
        EXPECT_EQ(rig.game.moved(), cleared == 0) << "board " << i;
        // Each removal cue closes a run: it follows an emptied cell and its pause.
        const auto& log = rig.rec.log;
        for (std::size_t j = 0; j < log.size(); ++j)
            if (log[j].kind == Event::Cue) {
                ASSERT_GE(j, 2u);
                EXPECT_EQ(log[j - 1], PauseEv(50)) << "board " << i;
                EXPECT_EQ(log[j - 2].kind, Event::Cell) << "board " << i;
                ASSERT_LT(j + 1, log.size());
                EXPECT_EQ(log[j + 1].kind, Event::Score) << "board " << i;
            }
    }
    EXPECT_GT(boardsWithRuns, 100) << "the boards must exercise the sweep";
}

// Distances to `target` over free cells by a breadth-first search from it.
// The start counts as free; -1 where the target cannot be reached.
std::array<int, 101> DistancesTo(const Board& b, int start, int target) {
    std::array<int, 101> dist;
    dist.fill(-1);
    dist[target] = 0;
    std::deque<int> queue = {target};
    while (!queue.empty()) {
        const int k = queue.front();
        queue.pop_front();
        const int c = ColumnOf(k), r = RowOf(k);
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : next) {
            if (n[0] < 1 || n[0] > 10 || n[1] < 1 || n[1] > 10) continue;
            const int m = PoleOf(n[0], n[1]);
            if (dist[m] != -1 || (b[m] != 0 && m != start)) continue;
            dist[m] = dist[k] + 1;
            queue.push_back(m);
        }
    }
    return dist;
}

TEST(PathProperty, WalkIsAShortestFreePathWithTheFixedTieOrder) {
    std::mt19937 gen(7051);
    int walks = 0, blocked = 0;
    for (int i = 0; i < 400; ++i) {
        Board board = RandomBoard(gen, 0.2 + 0.5 * (i % 6) / 5.0, 5);
        std::vector<int> balls, frees;
        for (int k = 1; k <= 100; ++k) (board[k] ? balls : frees).push_back(k);
        if (balls.empty() || frees.empty()) continue;
        const int start = balls[std::uniform_int_distribution<std::size_t>(0, balls.size() - 1)(gen)];
        const int target = frees[std::uniform_int_distribution<std::size_t>(0, frees.size() - 1)(gen)];
        const int colour = board[start];
        const bool hidden = i % 3 == 0;

        Rig rig;
        WriteBoard(rig, board);
        SelectBall(rig, start, colour, hidden);
        const auto dist = DistancesTo(board, start, target);

        rig.game.MoveShar(static_cast<std::int16_t>(start), static_cast<std::int16_t>(target));

        if (dist[start] == -1) {
            ++blocked;
            EXPECT_EQ(rig.rec.log, (std::vector<Event>{CellEv(start, colour)})) << "board " << i;
            EXPECT_FALSE(rig.game.moved());
            EXPECT_EQ(ReadBoard(rig.game), board) << "board " << i;
            continue;
        }
        ++walks;
        // Rebuild the walk from the log: pause, leave, enter, cue per step.
        const auto& log = rig.rec.log;
        ASSERT_EQ(log.size(), 4u * dist[start]) << "board " << i << ": not a shortest walk";
        int at = start;
        for (int step = 0; step < dist[start]; ++step) {
            ASSERT_EQ(log[4 * step], PauseEv(50)) << "board " << i;
            ASSERT_EQ(log[4 * step + 1], CellEv(at, 0)) << "board " << i;
            ASSERT_EQ(log[4 * step + 2].kind, Event::Cell) << "board " << i;
            ASSERT_EQ(log[4 * step + 3], StepCueEv()) << "board " << i;
            const int next = log[4 * step + 2].a;
            ASSERT_EQ(log[4 * step + 2].b, colour) << "board " << i;
            ASSERT_EQ(board[next], 0) << "board " << i << ": walked into a ball at " << next;
            // The first neighbour, in the order right, left, below, above,
            // that is one step nearer the target.
            const int c = ColumnOf(at), r = RowOf(at);
            int expected = 0;
            for (const auto& n : {std::array{c + 1, r}, std::array{c - 1, r}, std::array{c, r + 1},
                                  std::array{c, r - 1}}) {
                if (n[0] < 1 || n[0] > 10 || n[1] < 1 || n[1] > 10) continue;
                const int m = PoleOf(n[0], n[1]);
                if (dist[m] == dist[at] - 1 && (board[m] == 0 || m == target)) {
                    expected = m;
                    break;
                }
            }
            ASSERT_EQ(next, expected) << "board " << i << ": step " << step << " from " << at;
            at = next;
        }
        EXPECT_EQ(at, target) << "board " << i;
        EXPECT_TRUE(rig.game.moved());
        Board after = board;
        after[start] = 0;
        after[target] = colour;
        EXPECT_EQ(ReadBoard(rig.game), after) << "board " << i;
    }
    EXPECT_GT(walks, 150);
    EXPECT_GT(blocked, 20);
}

}  // namespace
}  // namespace krb::test
