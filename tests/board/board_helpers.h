#pragma once
// Helpers shared by the board tests: reading a board back as rows of text,
// a full board without any line of two equal neighbours, scripted draws
// written as short text, and the log that the vanishing of runs leaves.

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
