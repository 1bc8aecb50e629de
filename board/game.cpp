/*
 * Keeps the board's codes, score and selection, and reports their changes through the seams. Cell
 * writes go through setCode, which stores the code before telling the observer, so a callback
 * already reads the new value. Loading a position passes through the same path, cell by cell.
 */
#include "board/game.h"

#include "board/random.h"

namespace krb {

const char* CueFileName(Cue cue) {
    return cue == Cue::Removal ? "s1.wav" : "s2.wav";
}

// Every seam left out: told nothing, paused by nothing, heard by no one; the
// blink timer only keeps its switch.
struct Game::Quiet : BoardObserver, Pauser, SoundCues, BlinkTimer, GameOverHandler {
    void cellChanged(int, int) override {}
    void scoreChanged(const std::string&) override {}
    void pause(int) override {}
    void cue(Cue) override {}
    void setEnabled(bool on) override { this->on = on; }
    bool isEnabled() const override { return on; }
    void gameOverStart(const std::string&) override {}

    bool on = false;
    StdRandom random;
    SystemClock clock;
};

// Missing seams point into the shared Quiet object, so these raw pointers stay valid in copies of
// the game, which then also share one blink switch.
Game::Game(const GameSeams& seams) : quiet_(std::make_shared<Quiet>()), seams_(seams) {
    Quiet& q = *quiet_;
    if (seams_.observer == nullptr) seams_.observer = &q;
    if (seams_.pauser == nullptr) seams_.pauser = &q;
    if (seams_.sound == nullptr) seams_.sound = &q;
    if (seams_.timer == nullptr) seams_.timer = &q;
    if (seams_.random == nullptr) seams_.random = &q.random;
    if (seams_.clock == nullptr) seams_.clock = &q.clock;
    if (seams_.gameOver == nullptr) seams_.gameOver = &q;
}

bool Game::blinking() const { return seams_.timer->isEnabled(); }

int Game::colourOf(int cell) const {
    if (cell < 1 || cell > kCells) return kEmpty;
    return codes_[cell];
}

void Game::setCode(int cell, int code) {
    if (cell < 1 || cell > kCells) return;
    codes_[cell] = code;
    seams_.observer->cellChanged(cell, code);
}

// An out-of-range code clears the cell instead of being ignored: put(5, 6) leaves cell 5 empty.
void Game::put(int cell, int code) {
    if (code < kRed || code > kSer) code = kEmpty;
    setCode(cell, code);
}

void Game::empty(int cell) { setCode(cell, kEmpty); }

int Game::occupiedCount() const {
    int n = 0;
    for (int k = 1; k <= kCells; ++k) n += codes_[k] != kEmpty;
    return n;
}

void Game::setScore(const std::string& text) {
    score_ = text;
    seams_.observer->scoreChanged(score_);
}

void Game::FillNearOffset() {
    static constexpr std::int16_t kOffsets[12] = {-11, -10, -9, -1, 1, 9, 10, 11, -22, -17, 18, 22};
    for (int i = 1; i <= 12; ++i) NearOffset[i] = kOffsets[i - 1];
}

bool Game::CanEnd() {
    // A ball hidden by the blink leaves its cell empty, so such a board is not full.
    if (occupiedCount() != kCells) return false;
    seams_.gameOver->gameOverStart(score_);
    return true;
}

// The comparison precedes the assignments, and both fields are set before the observer hears of
// it.
void Game::setSelection(std::int16_t cell, int code) {
    const bool changed = StartPole != cell || ColorOfShar != code;
    StartPole = cell;
    ColorOfShar = code;
    if (changed) seams_.observer->selectionChanged(cell, code);
}

void Game::AllNull() {
    EndPole = 0;
    setSelection(0, kEmpty);
}

void Game::stopBlink() { timer().setEnabled(false); }

// With the timer off first, no later tick hides the ball again.
void Game::stopBlinkShowingBall() {
    timer().setEnabled(false);
    if (ColorOfShar != kEmpty) put(StartPole, ColorOfShar);
}

void Game::resumeBlink() { timer().setEnabled(true); }

// Leaves the selection and timer as they are.
void Game::loadPosition(const Position& position) {
    for (int k = 1; k <= kCells; ++k) put(k, position.codes[k]);
    setScore(position.score);
}

// A ball hidden by the blink is copied as 0, so call stopBlinkShowingBall first to keep it.
Position Game::position() const {
    Position p;
    p.score = score_;
    for (int k = 1; k <= kCells; ++k) p.codes[k] = codes_[k];
    return p;
}

}  // namespace krb
