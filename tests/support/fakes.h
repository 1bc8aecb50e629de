#pragma once
// Recording and scripted stand-ins for the seams of the rules, shared by the
// tests of every folder. Everything the rules do to the outside world lands
// in one ordered log, so a test can check the order of changes, pauses and cues.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "board/game.h"

namespace krb::test {

struct Event {
    enum Kind { Cell, Score, Pause, Cue, Timer, GameOver } kind;
    int a = 0;          // cell number, pause ms, cue (0 removal, 1 step), timer on (1/0)
    int b = 0;          // colour code for Cell
    std::string text;   // score text
    bool operator==(const Event&) const = default;
};

inline Event CellEv(int cell, int code) { return {Event::Cell, cell, code, {}}; }
inline Event PauseEv(int ms = 50) { return {Event::Pause, ms, 0, {}}; }
inline Event RemovalCueEv() { return {Event::Cue, 0, 0, {}}; }
inline Event StepCueEv() { return {Event::Cue, 1, 0, {}}; }
inline Event ScoreEv(const std::string& s) { return {Event::Score, 0, 0, s}; }
inline Event TimerEv(bool on) { return {Event::Timer, on ? 1 : 0, 0, {}}; }
inline Event GameOverEv() { return {Event::GameOver, 0, 0, {}}; }

class Recorder : public BoardObserver, public Pauser, public SoundCues, public BlinkTimer,
                 public GameOverHandler {
public:
    std::vector<Event> log;
    bool timerOn = false;
    int gameOverStarts = 0;
    std::vector<std::string> gameOverScores;  // the score each game-over start was given
    // Every reported selection as (StartPole, ColorOfShar), kept apart from
    // `log`: it is not on the board.
    std::vector<std::pair<int, int>> selections;

    void cellChanged(int cell, int code) override { log.push_back(CellEv(cell, code)); }
    void scoreChanged(const std::string& s) override { log.push_back(ScoreEv(s)); }
    void selectionChanged(int cell, int code) override { selections.emplace_back(cell, code); }
    void pause(int ms) override { log.push_back(PauseEv(ms)); }
    void cue(krb::Cue c) override { log.push_back(c == krb::Cue::Removal ? RemovalCueEv() : StepCueEv()); }
    void setEnabled(bool on) override {
        timerOn = on;
        log.push_back(TimerEv(on));
    }
    bool isEnabled() const override { return timerOn; }
    void gameOverStart(const std::string& score) override {
        ++gameOverStarts;
        gameOverScores.push_back(score);
        log.push_back(GameOverEv());
    }

    // Only the events of one kind, in order.
    std::vector<Event> only(Event::Kind kind) const {
        std::vector<Event> out;
        for (const Event& e : log)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    int count(Event::Kind kind) const { return static_cast<int>(only(kind).size()); }
};

// Hands out scripted draws first, then falls back to a seeded generator so a
// long test never runs dry. Records every reseed.
class ScriptedRandom : public RandomSource {
public:
    std::deque<double> script;
    std::vector<double> seeds;
    unsigned long long state = 88172645463325252ull;
    int draws = 0;

    void reseed(double seed) override { seeds.push_back(seed); }
    double next() override {
        ++draws;
        if (!script.empty()) {
            double v = script.front();
            script.pop_front();
            return v;
        }
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    // The draw that floor(r * range + 1) turns into `value`.
    static double For(int value, int range) { return (value - 1 + 0.5) / range; }
    void cell(int k) { script.push_back(For(k, 100)); }
    void colour(int code) { script.push_back(For(code, 5)); }
};

class FixedClock : public Clock {
public:
    double now = 43200.25;
    double secondsSinceMidnight() override { return now; }
};

// Lays out a board from 10 strings, one per row from the top; each
// character is a column: '.' empty, '1'..'5' a ball.
inline void LayBoard(Game& game, const std::vector<std::string>& rows) {
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            const char ch = r <= static_cast<int>(rows.size()) && c <= static_cast<int>(rows[r - 1].size())
                                ? rows[r - 1][c - 1]
                                : '.';
            game.put(PoleOf(c, r), ch >= '1' && ch <= '5' ? ch - '0' : 0);
        }
}

// The same layout as a whole position, with the score `score`.
inline Position BoardOf(const std::vector<std::string>& rows, const std::string& score = "0") {
    Position position;
    position.score = score;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            const char ch = r <= static_cast<int>(rows.size()) && c <= static_cast<int>(rows[r - 1].size())
                                ? rows[r - 1][c - 1]
                                : '.';
            position.codes[PoleOf(c, r)] = ch >= '1' && ch <= '5' ? ch - '0' : 0;
        }
    return position;
}

// A game wired to recorders, with the offsets filled as at start-up.
struct Rig {
    Recorder rec;
    ScriptedRandom random;
    FixedClock clock;
    Game game{GameSeams{&rec, &rec, &rec, &rec, &random, &clock, &rec}};

    Rig() { game.FillNearOffset(); }

    // Lays out a board (see LayBoard) and clears the log.
    void board(const std::vector<std::string>& rows) {
        LayBoard(game, rows);
        rec.log.clear();
    }
};

}  // namespace krb::test
