#pragma once
// The rules of the board and the control of a turn: the game variables and
// procedures of the main window `Game`, in plain C++.
//
// The board is 100 display codes and nothing else. Every change of a code is
// reported to the observer at once, so what a cell shows and its code never
// disagree; a ball hidden by the blink leaves its cell at 0 and its colour
// lives only in `ColorOfShar`.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/cells.h"
#include "board/seams.h"

namespace krb {

// The outside world as the rules see it. A seam left out does nothing: no
// change is told, no pause made, no cue played, the blink timer is a switch
// and nothing more; the random numbers and the time of day are the game's
// own (random.h).
struct GameSeams {
    BoardObserver* observer = nullptr;
    Pauser* pauser = nullptr;
    SoundCues* sound = nullptr;
    BlinkTimer* timer = nullptr;
    RandomSource* random = nullptr;
    Clock* clock = nullptr;
    GameOverHandler* gameOver = nullptr;
};

// A whole position, as a saved game holds it: the score text and the colour
// codes of cells 1..100 (index 0 is not used).
struct Position {
    std::string score = "0";
    std::array<int, kCells + 1> codes{};
};

// One cell of a run, by column and row.
struct CellPos {
    int c = 0, r = 0;
};

class Game {
public:
    // A copy of a game shares its seams, the ones left out too.
    explicit Game(const GameSeams& seams = {});

    // --- Board operations -------------------------------------------------
    int colourOf(int cell) const;  // 0..5; 0 for a number outside 1..100
    bool isEmpty(int cell) const { return colourOf(cell) == kEmpty; }
    void put(int cell, int code);  // code 1..5
    void empty(int cell);
    int occupiedCount() const;

    // --- The score (the text of the `Score` label) ----------------------------
    const std::string& score() const { return score_; }
    void setScore(const std::string& text);

    // --- Game variables, to read ----------------------------------------------
    std::int16_t startPole() const { return StartPole; }
    std::int16_t endPole() const { return EndPole; }
    bool blinkOff() const { return BlinkOff; }
    bool moved() const { return Moved; }
    int colorOfShar() const { return ColorOfShar; }  // the selected ball's colour, 0 when none
    std::int16_t nearOffset(int i) const { return i >= 1 && i <= 12 ? NearOffset[i] : std::int16_t{0}; }
    // Whether `Timer1` is on.
    bool blinking() const;

    // --- Procedures -----------------------------------------------------------
    void FillNearOffset();
    bool CanEnd();
    void DelShar();
    void DeleteIt(const std::array<CellPos, 10>& CanDel, int MaxDel);
    void NewGameCreate();
    void GiveShar();
    void MoveShar(std::int16_t PoleIndex, std::int16_t EndPoleIndex);
    void AllNull();

    // --- Event handlers of the turn -----------------------------------------
    void PoleClick(int i);
    void Timer1Tick();
    void NewGameClick();

    // --- What the other windows do to the blink and the board ---------------
    // `Timer1` off; the selection stays, and so does what its cell shows.
    void stopBlink();
    // `Timer1` off, and the selected ball drawn in its cell even if the
    // blink had hidden it, so that it is seen and saved.
    void stopBlinkShowingBall();
    // `Timer1` on: the selected ball, if any, blinks on from its phase.
    void resumeBlink();
    // Lays a whole position on the board: every cell 1..100 takes its code
    // (anything but 1..5 empties it), then the score its text.
    void loadPosition(const Position& position);
    // The score and the codes of the 100 cells as they stand.
    Position position() const;

private:
    void setCode(int cell, int code);
    // Sets `StartPole` and `ColorOfShar` together and reports a change.
    void setSelection(std::int16_t cell, int code);
    BlinkTimer& timer() { return *seams_.timer; }

    // The game variables.
    std::int16_t StartPole = 0;
    std::int16_t EndPole = 0;
    bool BlinkOff = false;
    bool Moved = false;
    int ColorOfShar = kEmpty;
    std::array<std::int16_t, 13> NearOffset{};  // used 1..12
    std::array<std::array<int, kRows + 1>, kColumns + 1> PoleColor{};  // used (1..10, 1..10)

    // The seams left out, done by nothing.
    struct Quiet;
    std::shared_ptr<Quiet> quiet_;
    GameSeams seams_;
    std::array<int, kCells + 1> codes_{};  // display codes of cells 1..100
    std::string score_ = "0";
};

}  // namespace krb
