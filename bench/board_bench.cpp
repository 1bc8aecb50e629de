// How long the rules take on their own. Pauses, cues, the timer and the
// board's observer are no-ops here, so what is measured is the rules'
// computation, the part that must never keep the window waiting.
//
// Each benchmark cycles through the same seeded half-full boards. Moves
// go there and back in one iteration, so every board is left as it was;
// the giving and the turn start each iteration from a copy of the board,
// and BM_RestoreBoard shows what that copy costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "board/game.h"
#include "board/random.h"

namespace {

using krb::ColumnOf;
using krb::PoleOf;
using krb::RowOf;

// The other seams are left out: nothing is told, paused or played.
struct FixedClock : krb::Clock {
    double secondsSinceMidnight() override { return 45296.5; }
};

FixedClock gNull;
krb::StdRandom gRandom;
krb::SystemClock gSystemClock;

krb::GameSeams Seams(krb::Clock* clock = &gNull) {
    krb::GameSeams seams;
    seams.random = &gRandom;
    seams.clock = clock;
    return seams;
}

using Codes = std::array<int, 101>;  // colour codes of cells 1..100

bool HasRun(const Codes& b) {
    auto at = [&](int c, int r) { return c >= 1 && c <= 10 && r >= 1 && r <= 10 ? b[PoleOf(c, r)] : 0; };
    const int dirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) {
            if (at(c, r) == 0) continue;
            for (const auto& d : dirs) {
                int n = 1;
                while (at(c + n * d[0], r + n * d[1]) == at(c, r)) ++n;
                if (n >= 5) return true;
            }
        }
    return false;
}

// Distance in steps from `from` to `to` over free cells, -1 when cut off.
int Distance(const Codes& b, int from, int to) {
    std::array<int, 101> dist;
    dist.fill(-1);
    std::vector<int> queue = {from};
    dist[from] = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int k = queue[q];
        if (k == to) return dist[k];
        const int c = ColumnOf(k), r = RowOf(k);
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : next) {
            if (n[0] < 1 || n[0] > 10 || n[1] < 1 || n[1] > 10) continue;
            const int m = PoleOf(n[0], n[1]);
            if (dist[m] != -1 || (b[m] != 0 && m != to)) continue;
            dist[m] = dist[k] + 1;
            queue.push_back(m);
        }
    }
    return -1;
}

struct Position {
    Codes codes{};
    int start = 0, target = 0;  // a ball and a free cell it can reach
    int steps = 0;
};

// Half-full boards without a run, each with a move that has a path.
const std::vector<Position>& HalfFull() {
    static const std::vector<Position> positions = [] {
        std::vector<Position> out;
        std::mt19937 gen(1977);
        while (out.size() < 64) {
            Position p;
            std::vector<int> cells(100);
            for (int k = 0; k < 100; ++k) cells[k] = k + 1;
            std::shuffle(cells.begin(), cells.end(), gen);
            std::uniform_int_distribution<int> colour(1, 5);
            for (int i = 0; i < 50; ++i) p.codes[cells[i]] = colour(gen);
            if (HasRun(p.codes)) continue;
            p.start = cells[std::uniform_int_distribution<int>(0, 49)(gen)];
            p.target = cells[std::uniform_int_distribution<int>(50, 99)(gen)];
            p.steps = Distance(p.codes, p.start, p.target);
            if (p.steps > 0) out.push_back(p);
        }
        return out;
    }();
    return positions;
}

// A winding corridor: walls in every other column, open at alternate ends,
// so the way from the top left to the far corner is as long as it gets.
const std::vector<Position>& Corridor() {
    static const std::vector<Position> positions = [] {
        Position p;
        for (int c = 2; c <= 10; c += 2)
            for (int r = 1; r <= 10; ++r) {
                const bool gap = (c % 4 == 2) ? r == 10 : r == 1;
                if (!gap) p.codes[PoleOf(c, r)] = 1 + (c + r) % 5;
            }
        p.start = PoleOf(1, 1);
        p.codes[p.start] = 3;
        p.target = PoleOf(9, 10);
        p.steps = Distance(p.codes, p.start, p.target);
        return std::vector<Position>{p};
    }();
    return positions;
}

krb::Game MakeGame(const Position& p, krb::Clock* clock = &gNull) {
    krb::Game g(Seams(clock));
    g.FillNearOffset();
    for (int k = 1; k <= 100; ++k) g.put(k, p.codes[k]);
    g.PoleClick(p.start);  // the ball that travels, selected
    return g;
}

std::vector<krb::Game> Games(const std::vector<Position>& positions, krb::Clock* clock = &gNull) {
    std::vector<krb::Game> games;
    for (const Position& p : positions) games.push_back(MakeGame(p, clock));
    return games;
}

// The yardstick: a plain breadth-first search over the same 100 cells, read
// from the same board codes, on a 12 x 12 grid with a wall ring. It spreads
// from the target until it touches the start, then walks down the
// distances into a path. Both directions, as BM_MoveShar.
int PlainPath(const Codes& codes, int from, int to, std::array<int, 100>& path) {
    constexpr int kSteps[4] = {12, -12, 1, -1};  // right, left, below, above
    constexpr std::uint8_t kOpen = 254, kBlocked = 255;
    std::array<std::uint8_t, 144> dist;
    dist.fill(kBlocked);
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) dist[c * 12 + r] = codes[PoleOf(c, r)] != 0 ? kBlocked : kOpen;
    const int start = ColumnOf(from) * 12 + RowOf(from), target = ColumnOf(to) * 12 + RowOf(to);
    std::array<int, 100> queue;
    int head = 0, tail = 0;
    dist[target] = 0;
    queue[tail++] = target;
    bool reached = false;
    while (head < tail && !reached) {
        const int k = queue[head++];
        for (int s : kSteps) {
            const int m = k + s;
            if (m == start) {
                reached = true;
                break;
            }
            if (dist[m] != kOpen) continue;
            dist[m] = static_cast<std::uint8_t>(dist[k] + 1);
            queue[tail++] = m;
        }
    }
    if (!reached) return 0;
    int n = 0, at = start;
    while (at != target) {
        int best = at, bestDist = 256;
        for (int s : kSteps)
            if (dist[at + s] < bestDist) {
                bestDist = dist[at + s];
                best = at + s;
            }
        path[n++] = best;
        at = best;
    }
    return n;
}

void PlainSearch(benchmark::State& state, const std::vector<Position>& positions) {
    // The board of the way back: the ball stands on the target.
    std::vector<Codes> back;
    for (const Position& p : positions) {
        Codes b = p.codes;
        b[p.target] = b[p.start];
        b[p.start] = 0;
        back.push_back(b);
    }
    std::array<int, 100> path{};
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t b = i++ % positions.size();
        const Position& p = positions[b];
        benchmark::DoNotOptimize(PlainPath(p.codes, p.start, p.target, path));
        benchmark::DoNotOptimize(PlainPath(back[b], p.target, p.start, path));
        benchmark::ClobberMemory();
    }
}

void MoveThereAndBack(benchmark::State& state, const std::vector<Position>& positions) {
    auto games = Games(positions);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t b = i++ % games.size();
        const auto s = static_cast<std::int16_t>(positions[b].start);
        const auto t = static_cast<std::int16_t>(positions[b].target);
        games[b].MoveShar(s, t);
        games[b].MoveShar(t, s);
        benchmark::DoNotOptimize(games[b].moved());
    }
    for (std::size_t b = 0; b < games.size(); ++b)
        if (games[b].colourOf(positions[b].start) != positions[b].codes[positions[b].start])
            state.SkipWithError("a move did not come back");
}

void BM_PlainSearch(benchmark::State& state) { PlainSearch(state, HalfFull()); }
void BM_MoveShar(benchmark::State& state) { MoveThereAndBack(state, HalfFull()); }
void BM_PlainSearchCorridor(benchmark::State& state) { PlainSearch(state, Corridor()); }
void BM_MoveSharCorridor(benchmark::State& state) { MoveThereAndBack(state, Corridor()); }

void BM_DelShar(benchmark::State& state) {
    auto games = Games(HalfFull());
    std::size_t i = 0;
    for (auto _ : state) {
        krb::Game& g = games[i++ % games.size()];
        g.DelShar();
        benchmark::DoNotOptimize(g.colourOf(1));
    }
}

void BM_RestoreBoard(benchmark::State& state) {
    const auto saved = Games(HalfFull());
    krb::Game g = saved[0];
    std::size_t i = 0;
    for (auto _ : state) {
        g = saved[i++ % saved.size()];
        benchmark::DoNotOptimize(g);
    }
}

void BM_GiveShar(benchmark::State& state) {
    const auto saved = Games(HalfFull());
    krb::Game g = saved[0];
    std::size_t i = 0;
    for (auto _ : state) {
        g = saved[i++ % saved.size()];
        g.GiveShar();
        benchmark::DoNotOptimize(g);
    }
}

// A whole turn: select the ball, click the target; the move, the sweep,
// the giving with its own sweep and full-board test, forgetting the selection.
void Turn(benchmark::State& state, krb::Clock* clock) {
    const auto& positions = HalfFull();
    const auto saved = Games(positions, clock);
    krb::Game g = saved[0];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t b = i++ % saved.size();
        g = saved[b];
        g.PoleClick(positions[b].start);
        g.PoleClick(positions[b].target);
        benchmark::DoNotOptimize(g);
    }
}

void BM_Turn(benchmark::State& state) { Turn(state, &gNull); }
void BM_TurnWithSystemClock(benchmark::State& state) { Turn(state, &gSystemClock); }

// Parts of every giving, for reading the figures above: the re-seed of the
// generator with its first draw, and reading the time of day.
void BM_ReseedAndDraw(benchmark::State& state) {
    krb::StdRandom random;
    double seed = 1000.25;
    for (auto _ : state) {
        random.reseed(seed);
        seed += 0.001;
        benchmark::DoNotOptimize(random.next());
    }
}

void BM_SystemClock(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gSystemClock.secondsSinceMidnight());
}

constexpr int kRepetitions = 9;

}  // namespace

BENCHMARK(BM_PlainSearch)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_MoveShar)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSearchCorridor)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_MoveSharCorridor)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_DelShar)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_RestoreBoard)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_GiveShar)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReseedAndDraw)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SystemClock)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Turn)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnWithSystemClock)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
