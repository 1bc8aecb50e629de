// Thousands of random turns through the real turn control: selections, moves
// with and without a path, blinks, new games, saves and loads. A watcher sits
// on every seam and checks each change as it happens, so a fault shows at
// the step that makes it, not at the end of a long game:
//   - every cell holds a code 0..5, and what the window was told is the board;
//   - the travelling ball keeps the number and the colours of the balls and
//     walks a shortest free path, one neighbouring cell a step; a ball with
//     no free path stays where it was;
//   - every score change is exactly 2 points per ball taken off since the
//     last one, and only whole runs of five or more are taken;
//   - new balls come exactly after a move that removed nothing: three, or
//     as many as there are free cells;
//   - no run of five or more is left after a turn;
//   - the game over starts only on a full board, and whenever the giving
//     fills the board;
//   - a saved position loads back as it was saved, also much later.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/game.h"
#include "saves/game_file.h"
#include "saves/save_load_commands.h"
#include "board/random.h"
#include "tests/saves/scripted_prompts.h"
#include "tests/support/test_mid_end.h"

namespace krb::test {
namespace {

using Board = std::array<int, kCells + 1>;

struct Position {
    std::string score;
    Board cells{};
    bool operator==(const Position&) const = default;
};

Position PositionOf(const Game& game) {
    Position p{game.score(), {}};
    for (int k = 1; k <= kCells; ++k) p.cells[k] = game.colourOf(k);
    return p;
}

int Count(const Board& b) {
    int n = 0;
    for (int k = 1; k <= kCells; ++k) n += b[k] != kEmpty;
    return n;
}

std::array<int, kColours + 1> Colours(const Board& b) {
    std::array<int, kColours + 1> n{};
    for (int k = 1; k <= kCells; ++k) ++n[b[k]];
    n[kEmpty] = 0;
    return n;
}

int At(const Board& b, int c, int r) {
    return c >= 1 && c <= kColumns && r >= 1 && r <= kRows ? b[PoleOf(c, r)] : kEmpty;
}

// The longest line of one colour in any of the four directions.
int LongestRun(const Board& b) {
    static constexpr int kDirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    int longest = 0;
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const int s = At(b, c, r);
            if (s == kEmpty) continue;
            for (const auto& d : kDirs) {
                int n = 0;
                while (At(b, c + n * d[0], r + n * d[1]) == s) ++n;
                longest = std::max(longest, n);
            }
        }
    return longest;
}

// The longest line of `colour` that a ball of that colour on `cell` would stand in.
int LineThrough(const Board& b, int cell, int colour) {
    static constexpr int kDirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    const int c = ColumnOf(cell), r = RowOf(cell);
    int longest = 0;
    for (const auto& d : kDirs) {
        int n = 1;
        for (int i = 1; At(b, c + i * d[0], r + i * d[1]) == colour; ++i) ++n;
        for (int i = 1; At(b, c - i * d[0], r - i * d[1]) == colour; ++i) ++n;
        longest = std::max(longest, n);
    }
    return longest;
}

bool Neighbours(int a, int b) {
    return std::abs(ColumnOf(a) - ColumnOf(b)) + std::abs(RowOf(a) - RowOf(b)) == 1;
}

// Steps of the shortest paths from `from` over free cells to every cell, -1
// where none leads. The start counts as free whatever it shows: the blink
// may have hidden it.
std::array<int, kCells + 1> Distances(const Board& b, int from) {
    std::array<int, kCells + 1> dist;
    dist.fill(-1);
    std::array<int, kCells> queue{};
    int head = 0, tail = 0;
    queue[tail++] = from;
    dist[from] = 0;
    while (head < tail) {
        const int at = queue[head++];
        const int c = ColumnOf(at), r = RowOf(at);
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : next) {
            if (n[0] < 1 || n[0] > kColumns || n[1] < 1 || n[1] > kRows) continue;
            const int k = PoleOf(n[0], n[1]);
            if (dist[k] >= 0 || b[k] != kEmpty) continue;
            dist[k] = dist[at] + 1;
            queue[tail++] = k;
        }
    }
    return dist;
}

// What the driver is doing, so the watcher knows which changes are allowed.
enum class Step { Other, Click, Turn, Sweep, Giving, NewGame, Load };

// Every seam of the rules, checked as it is used. Failures name the step of
// the soak at which they happened.
class Watcher : public BoardObserver, public Pauser, public SoundCues, public BlinkTimer,
                public RandomSource, public Clock, public GameOverHandler {
public:
    explicit Watcher(unsigned seed) : now_(1000.0 + seed % 80000) {}

    Board shown{};  // what the window was told
    Step step = Step::Other;
    std::string where;  // the soak's step, for messages

    // Counts within the current action.
    int pauses = 0, stepCues = 0, removalCues = 0;
    int removed = 0, removedSinceScore = 0, sweepRemoved = 0, scoreChanges = 0, given = 0, givings = 0;
    int gameOvers = 0;
    bool filledByGiving = false;
    int ballsAtSweep = -1;
    int lastEmptied = 0;
    std::array<int, kColours + 1> coloursAtSweep{};
    int travellingColour = kEmpty;
    long long score = 0;

    void startAction(Step s) {
        step = s;
        pauses = stepCues = removalCues = 0;
        removed = removedSinceScore = sweepRemoved = scoreChanges = given = givings = gameOvers = 0;
        filledByGiving = false;
        ballsAtSweep = -1;
        lastEmptied = 0;
    }

    void cellChanged(int cell, int code) override {
        ASSERT_GE(cell, 1) << where;
        ASSERT_LE(cell, kCells) << where;
        ASSERT_GE(code, kEmpty) << where;
        ASSERT_LE(code, kSer) << where;
        const int before = shown[cell];
        shown[cell] = code;
        switch (step) {
            case Step::Click:
                if (code != kEmpty) {
                    EXPECT_EQ(code, travellingColour) << where << ": cell " << cell;
                }
                break;
            case Step::Turn:
                // The walk empties the cell it leaves and fills the next one.
                if (code == kEmpty) {
                    lastEmptied = cell;
                    break;
                }
                EXPECT_EQ(code, travellingColour) << where << ": cell " << cell;
                if (lastEmptied != 0) {
                    EXPECT_TRUE(Neighbours(lastEmptied, cell))
                        << where << ": a jump from " << lastEmptied << " to " << cell;
                }
                lastEmptied = 0;
                break;
            case Step::Sweep:
                EXPECT_EQ(code, kEmpty) << where << ": the sweep put a ball on cell " << cell;
                EXPECT_NE(before, kEmpty) << where << ": the sweep emptied an empty cell " << cell;
                ++removed;
                ++removedSinceScore;
                ++sweepRemoved;
                break;
            case Step::Giving:
                if (code == kEmpty) {
                    EXPECT_NE(before, kEmpty) << where << ": cell " << cell;
                    ++removed;
                    ++removedSinceScore;
                } else {
                    EXPECT_EQ(before, kEmpty) << where << ": a ball given onto ball " << cell;
                    ++given;
                    if (Count(shown) == kCells) filledByGiving = true;
                }
                break;
            case Step::NewGame:
            case Step::Load:
            case Step::Other:
                break;
        }
    }

    void scoreChanged(const std::string& text) override {
        ++scoreChanges;
        if (step == Step::NewGame || step == Step::Load) {
            score = std::stoll(text);
            return;
        }
        // Points come only from a sweep, after a whole run of five or more.
        EXPECT_TRUE(step == Step::Sweep || step == Step::Giving) << where;
        EXPECT_GE(removedSinceScore, 5) << where;
        EXPECT_EQ(std::stoll(text), score + 2 * removedSinceScore) << where << ": score " << text;
        score = std::stoll(text);
        removedSinceScore = 0;
    }

    void pause(int ms) override {
        EXPECT_EQ(ms, 50) << where;
        ++pauses;
    }

    void cue(Cue c) override { ++(c == Cue::Step ? stepCues : removalCues); }

    void setEnabled(bool on) override {
        on_ = on;
        if (!on && step == Step::Turn) {
            // The move is over and the sweep begins.
            step = Step::Sweep;
            ballsAtSweep = Count(shown);
            coloursAtSweep = Colours(shown);
        }
    }
    bool isEnabled() const override { return on_; }

    void reseed(double seed) override {
        EXPECT_TRUE(step == Step::Sweep || step == Step::NewGame) << where << ": balls given out of turn";
        EXPECT_EQ(removed, 0) << where << ": balls given after a removal";
        // A new game's first balls come with its own checks.
        if (step == Step::Sweep) step = Step::Giving;
        ++givings;
        random_.reseed(seed);
    }
    double next() override { return random_.next(); }

    double secondsSinceMidnight() override {
        now_ += 0.37;  // every giving gets a seed of its own
        return now_;
    }

    void gameOverStart(const std::string&) override {
        ++gameOvers;
        EXPECT_EQ(Count(shown), kCells) << where << ": game over on a board that is not full";
    }

private:
    StdRandom random_;
    double now_;
    bool on_ = false;
};

struct Tally {
    int turns = 0, travelled = 0, noPath = 0, ownCell = 0, removals = 0, givings = 0;
    int gameOvers = 0, newGames = 0, saves = 0, loads = 0, ticks = 0;
};

class Soak {
public:
    explicit Soak(unsigned seed) : watch_(seed), gen_(seed) {
        game_.FillNearOffset();
        EXPECT_TRUE(dir_.isValid());
        newGame();
    }

    void run(int steps) {
        for (int n = 0; n < steps && !::testing::Test::HasFatalFailure(); ++n) {
            std::ostringstream where;
            where << "step " << n;
            watch_.where = where.str();
            const int r = pick(100);
            if (r < 50) {
                aim();
            } else if (r < 72) {
                tick();
            } else if (r < 84) {
                click(1 + pick(kCells));
            } else if (r < 90) {
                if (game_.startPole() != 0) click(game_.startPole());
            } else if (r < 98) {
                aim();
            } else {
                // Rarer steps, drawn from a finer scale.
                const int rare = pick(20);
                if (rare < 1) {
                    newGame();
                } else if (rare < 11) {
                    save(pick(3));
                } else {
                    loadSome();
                }
            }
            checkBoard();
            // A full board ends the game; the player mostly starts a new one.
            if (Count(watch_.shown) == kCells && pick(4) != 0) newGame();
            if (::testing::Test::HasFailure()) break;
        }
    }

    const Tally& tally() const { return tally_; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

    int randomCell(bool ball) {
        std::vector<int> cells;
        for (int k = 1; k <= kCells; ++k)
            if ((watch_.shown[k] != kEmpty) == ball) cells.push_back(k);
        return cells.empty() ? 0 : cells[pick(static_cast<int>(cells.size()))];
    }

    // A click the player means: pick a ball, or send the picked one
    // somewhere. Often the player plays well: picks the ball and the free
    // cell that make the longest line of a few tried, so that runs form and
    // vanish as in a real game.
    void aim() {
        int cell = 0;
        if (game_.startPole() == 0) {
            cell = randomCell(true);
            if (pick(2) == 0) {
                int bestLine = 0;
                for (int tries = 0; tries < 6; ++tries) {
                    const int ball = randomCell(true);
                    if (ball == 0) break;
                    const int line = bestMove(ball, watch_.shown[ball]).second;
                    if (line > bestLine) {
                        bestLine = line;
                        cell = ball;
                    }
                }
            }
        } else {
            cell = pick(4) == 0 ? randomCell(false) : bestMove(game_.startPole(), game_.colorOfShar()).first;
        }
        if (cell != 0) click(cell);
    }

    // The reachable free cell where a ball of `colour` from `from` would
    // stand in the longest line, and that line's length.
    std::pair<int, int> bestMove(int from, int colour) const {
        Board b = watch_.shown;
        b[from] = kEmpty;
        const auto dist = Distances(b, from);
        int best = 0, bestLine = 0;
        for (int k = 1; k <= kCells; ++k) {
            if (k == from || dist[k] <= 0) continue;
            const int line = LineThrough(b, k, colour);
            if (line > bestLine) {
                bestLine = line;
                best = k;
            }
        }
        return {best, bestLine};
    }

    void click(int cell) {
        const bool turn = game_.startPole() != 0 && watch_.shown[cell] == kEmpty;
        if (turn) {
            playTurn(cell);
            return;
        }
        const int before = Count(watch_.shown) + hiddenBall();
        const auto colours = heldColours();
        watch_.travellingColour = game_.colorOfShar();
        watch_.startAction(Step::Click);
        game_.PoleClick(cell);
        watch_.step = Step::Other;
        EXPECT_EQ(watch_.scoreChanges + watch_.givings + watch_.pauses, 0) << watch_.where;
        EXPECT_EQ(Count(watch_.shown) + hiddenBall(), before) << watch_.where;
        EXPECT_EQ(heldColours(), colours) << watch_.where;
        if (watch_.shown[cell] != kEmpty) {
            // A ball was picked, or the picked one put down again.
            EXPECT_TRUE(game_.startPole() == cell || game_.startPole() == 0) << watch_.where;
        }
    }

    void playTurn(int target) {
        ++tally_.turns;
        const int start = game_.startPole();
        const int colour = game_.colorOfShar();
        const int balls = Count(watch_.shown) + hiddenBall();
        const auto colours = heldColours();
        const int steps = start == target ? -1 : Distances(watch_.shown, start)[target];

        watch_.travellingColour = colour;
        watch_.startAction(Step::Turn);
        game_.PoleClick(target);
        const Watcher& w = watch_;
        const std::string& where = w.where;

        ASSERT_NE(w.ballsAtSweep, -1) << where << ": the blink was not stopped after the move";
        EXPECT_EQ(w.ballsAtSweep, balls) << where << ": the move changed the number of balls";
        EXPECT_EQ(w.coloursAtSweep, colours) << where << ": the move changed the colours";
        const bool travelled = steps > 0;
        if (start == target) {
            ++tally_.ownCell;
        } else if (travelled) {
            ++tally_.travelled;
        } else {
            ++tally_.noPath;
        }
        // A walk pauses and steps once per cell of a shortest path; a removed
        // ball pauses once.
        EXPECT_EQ(w.stepCues, std::max(steps, 0)) << where;
        EXPECT_EQ(w.pauses, std::max(steps, 0) + w.removed) << where;
        // Balls come exactly after a travel that removed nothing.
        EXPECT_EQ(w.givings, travelled && w.sweepRemoved == 0 ? 1 : 0) << where;
        if (w.givings == 1) {
            EXPECT_EQ(w.given, std::min(3, kCells - balls)) << where;
        } else {
            EXPECT_EQ(w.given, 0) << where;
        }
        // One cue and one score change for each run.
        EXPECT_EQ(w.removalCues, w.scoreChanges) << where;
        EXPECT_EQ(Count(w.shown), balls - w.removed + w.given) << where;
        // The game over starts whenever the giving fills the board, and never
        // otherwise (the callback checks the board at every start).
        EXPECT_EQ(w.gameOvers > 0, w.filledByGiving) << where;
        EXPECT_LE(LongestRun(w.shown), 4) << where << ": a run was left after the turn";
        EXPECT_EQ(game_.startPole(), 0) << where;
        EXPECT_FALSE(watch_.isEnabled()) << where;
        // The ball stands where it went, unless a run took it since.
        if (start == target) {
            EXPECT_TRUE(w.shown[start] == colour || w.removed > 0) << where;
        } else if (travelled) {
            EXPECT_TRUE(w.shown[target] == colour || w.removed > 0) << where;
            EXPECT_TRUE(w.shown[start] == kEmpty || w.given > 0) << where;
        } else {
            EXPECT_TRUE(w.shown[start] == colour || w.removed > 0) << where;
            EXPECT_EQ(w.shown[target], kEmpty) << where;
        }
        tally_.removals += w.removed > 0;
        tally_.givings += w.givings;
        tally_.gameOvers += w.gameOvers > 0;
        watch_.step = Step::Other;
    }

    void tick() {
        if (!watch_.isEnabled()) return;
        ++tally_.ticks;
        const Board before = watch_.shown;
        const int selected = game_.startPole();
        watch_.travellingColour = game_.colorOfShar();
        watch_.startAction(Step::Click);
        game_.Timer1Tick();
        watch_.step = Step::Other;
        for (int k = 1; k <= kCells; ++k)
            if (k != selected) {
                EXPECT_EQ(watch_.shown[k], before[k]) << watch_.where << ": cell " << k;
            }
    }

    void newGame() {
        ++tally_.newGames;
        watch_.startAction(Step::NewGame);
        game_.NewGameClick();
        watch_.step = Step::Other;
        EXPECT_EQ(watch_.givings, 1) << watch_.where;
        EXPECT_EQ(Count(watch_.shown), 3) << watch_.where;
        EXPECT_EQ(game_.score(), "0") << watch_.where;
        EXPECT_EQ(game_.startPole(), 0) << watch_.where;
        EXPECT_FALSE(watch_.isEnabled()) << watch_.where;
    }

    // As the save command does it: the blink stops and a picked ball is shown.
    void save(int slot) {
        ++tally_.saves;
        session_.suspend(session::Away::Disabled);
        const QString path = dir_.filePath(QString("slot%1.krb").arg(slot));
        const bool exists = QFile::exists(path);
        ScriptedPrompts prompts;
        if (exists) prompts.answers.push_back(true);
        watch_.startAction(Step::Other);
        saves::Save(session_, path, prompts);
        ASSERT_FALSE(prompts.shown.empty()) << watch_.where;
        EXPECT_EQ(prompts.shown.back().text, "Игра удачно сохранена!") << watch_.where;
        EXPECT_EQ(prompts.shown.size(), exists ? 2u : 1u) << watch_.where;
        EXPECT_EQ(watch_.scoreChanges, 0) << watch_.where;
        saved_[slot] = PositionOf(game_);
        if (pick(2) == 0) load(slot);
    }

    void loadSome() {
        if (saved_.empty()) return;
        auto it = saved_.begin();
        std::advance(it, pick(static_cast<int>(saved_.size())));
        load(it->first);
    }

    void load(int slot) {
        ++tally_.loads;
        ScriptedPrompts prompts;
        watch_.startAction(Step::Load);
        saves::LoadS(session_, dir_.filePath(QString("slot%1.krb").arg(slot)), prompts);
        watch_.step = Step::Other;
        EXPECT_TRUE(prompts.shown.empty()) << watch_.where;
        EXPECT_EQ(PositionOf(game_), saved_[slot]) << watch_.where << ": slot " << slot;
        EXPECT_EQ(game_.startPole(), 0) << watch_.where;
        EXPECT_FALSE(watch_.isEnabled()) << watch_.where;
    }

    int hiddenBall() const {
        return game_.startPole() != 0 && watch_.shown[game_.startPole()] == kEmpty ? 1 : 0;
    }

    std::array<int, kColours + 1> heldColours() const {
        auto n = Colours(watch_.shown);
        if (hiddenBall()) ++n[game_.colorOfShar()];
        return n;
    }

    // After every step: the board is what the window shows, and a picked
    // ball is either shown in its cell or hidden by the blink.
    void checkBoard() {
        for (int k = 1; k <= kCells; ++k) {
            ASSERT_EQ(game_.colourOf(k), watch_.shown[k]) << watch_.where << ": cell " << k;
        }
        EXPECT_EQ(game_.startPole() == 0, game_.colorOfShar() == kEmpty) << watch_.where;
        if (game_.startPole() != 0) {
            const int shown = watch_.shown[game_.startPole()];
            EXPECT_TRUE(shown == game_.colorOfShar() || shown == kEmpty) << watch_.where;
        }
        EXPECT_EQ(game_.endPole(), 0) << watch_.where;
        EXPECT_EQ(game_.score(), std::to_string(watch_.score)) << watch_.where;
    }

    Watcher watch_;
    Game game_{GameSeams{&watch_, &watch_, &watch_, &watch_, &watch_, &watch_, &watch_}};
    MidEndOf session_{game_};  // the save and load commands talk to it
    QTemporaryDir dir_;
    std::mt19937 gen_;
    std::map<int, Position> saved_;
    Tally tally_;
};

class SoakSeeds : public ::testing::TestWithParam<unsigned> {};

TEST_P(SoakSeeds, ThousandsOfTurnsKeepTheRules) {
    Soak soak(GetParam());
    soak.run(20000);
    const Tally& t = soak.tally();
    // The soak is only worth its time if it reached every kind of step.
    EXPECT_GT(t.turns, 3000);
    EXPECT_GT(t.travelled, 1500);
    EXPECT_GT(t.noPath, 300);
    EXPECT_GT(t.ownCell, 50);
    EXPECT_GT(t.removals, 60);
    EXPECT_GT(t.gameOvers, 30);
    EXPECT_GT(t.saves, 80);
    EXPECT_GT(t.loads, 100);
    RecordProperty("turns", t.turns);
    std::printf("turns %d (travelled %d, no path %d, own cell %d), removals %d, givings %d, "
                "game overs %d, new games %d, saves %d, loads %d, ticks %d\n",
                t.turns, t.travelled, t.noPath, t.ownCell, t.removals, t.givings, t.gameOvers,
                t.newGames, t.saves, t.loads, t.ticks);
}

// Each seed is a test of its own, so the runs go in parallel; together they
// take 120,000 random steps.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakSeeds,
                         ::testing::Values(1u, 20240611u, 987654321u, 31337u, 4000000007u, 271828u));

}  // namespace
}  // namespace krb::test
