#pragma once
// Helpers shared by the board tests: reading a board back as rows of text,
// a full board without any line of two equal neighbours, scripted draws
// written as short text, and the log that the vanishing of runs leaves.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fakes.h"

namespace krb::test {

using Rows = std::vector<std::string>;

// The board as 10 strings, one per row from the top, in the format of
// Rig::board(): '.' an empty cell, '1'..'5' a ball.
inline Rows BoardRows(const Game& game) {
    Rows rows(10, std::string(10, '.'));
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) {
            const int code = game.colourOf(PoleOf(c, r));
            if (code != 0) rows[r - 1][c - 1] = static_cast<char>('0' + code);
        }
    return rows;
}

// A colour for every cell such that no two neighbours in a column, a row
// or either diagonal share it: no run can form however a single cell is
// changed, since one changed cell makes at most a pair with each side.
inline int PatternColour(int c, int r) { return (c + 2 * r) % 5 + 1; }

inline Rows PatternRows() {
    Rows rows(10, std::string(10, '.'));
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) rows[r - 1][c - 1] = static_cast<char>('0' + PatternColour(c, r));
    return rows;
}

// A layout filled up to 10 rows of 10 cells, as Rig::board() reads it.
inline Rows Padded(Rows rows) {
    rows.resize(10);
    for (std::string& row : rows) row.resize(10, '.');
    return rows;
}

// Changes one cell of a layout, by cell number.
inline void SetCell(Rows& rows, int cell, char ch) { rows[RowOf(cell) - 1][ColumnOf(cell) - 1] = ch; }

// Pushes scripted draws written as "c5 k1 k3 c50 ...": cN a draw of cell N,
// kN a draw of colour N.
inline void Script(ScriptedRandom& random, const std::string& text) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const int value = std::stoi(word.substr(1));
        if (word[0] == 'c')
            random.cell(value);
        else
            random.colour(value);
    }
}

// The log of removing the given runs one after another from a score that
// starts at `score`: each cell emptied and followed by its pause, the
// removal cue after the run's last cell, then the new score.
inline std::vector<Event> RemovalLog(const std::vector<std::vector<int>>& runs, int score = 0) {
    std::vector<Event> log;
    for (const auto& run : runs) {
        for (int cell : run) {
            log.push_back(CellEv(cell, 0));
            log.push_back(PauseEv(50));
        }
        log.push_back(RemovalCueEv());
        score += 2 * static_cast<int>(run.size());
        log.push_back(ScoreEv(std::to_string(score)));
    }
    return log;
}

// The log of a ball of colour `code` walking along `path` (start first).
inline std::vector<Event> WalkLog(const std::vector<int>& path, int code) {
    std::vector<Event> log;
    for (std::size_t i = 1; i < path.size(); ++i) {
        log.push_back(PauseEv(50));
        log.push_back(CellEv(path[i - 1], 0));
        log.push_back(CellEv(path[i], code));
        log.push_back(StepCueEv());
    }
    return log;
}

// Selects the ball of colour `code` at `cell`, as a click does; with
// `hidden`, the blink has then hidden it, so its cell shows nothing. The log
// and the selections are cleared after, the timer switched off again.
inline void SelectBall(Rig& rig, int cell, int code, bool hidden = false) {
    rig.game.put(cell, code);
    rig.game.PoleClick(cell);
    if (hidden) rig.game.Timer1Tick();
    rig.rec.log.clear();
    rig.rec.selections.clear();
    rig.rec.timerOn = false;
}

// Leaves `Moved` set, as a ball that travelled leaves it, with the board and
// the log as they were before and nothing selected: the first ball with a
// free neighbour goes there and back.
inline void LeaveMoved(Rig& rig) {
    Game& game = rig.game;
    ASSERT_EQ(game.startPole(), 0) << "set Moved before selecting";
    for (int s = 1; s <= kCells; ++s) {
        if (game.isEmpty(s)) continue;
        for (const int e : {s - 10, s + 10, RowOf(s) > 1 ? s - 1 : 0, RowOf(s) < 10 ? s + 1 : 0}) {
            if (e < 1 || e > kCells || !game.isEmpty(e)) continue;
            const bool wasOn = rig.rec.timerOn;
            const auto selections = rig.rec.selections;
            game.PoleClick(s);
            game.MoveShar(static_cast<std::int16_t>(s), static_cast<std::int16_t>(e));
            game.MoveShar(static_cast<std::int16_t>(e), static_cast<std::int16_t>(s));
            game.AllNull();
            rig.rec.log.clear();
            rig.rec.selections = selections;
            rig.rec.timerOn = wasOn;
            ASSERT_TRUE(game.moved());
            return;
        }
    }
    ADD_FAILURE() << "no ball with a free neighbour to leave Moved set";
}

// Prints an event in failure messages.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    switch (e.kind) {
        case Event::Cell: return os << "Cell(" << e.a << "," << e.b << ")";
        case Event::Score: return os << "Score(\"" << e.text << "\")";
        case Event::Pause: return os << "Pause(" << e.a << ")";
        case Event::Cue: return os << (e.a == 0 ? "RemovalCue" : "StepCue");
        case Event::Timer: return os << "Timer(" << (e.a ? "on" : "off") << ")";
        case Event::GameOver: return os << "GameOver";
    }
    return os;
}

}  // namespace krb::test
