#include "session/frame_player.h"

#include <algorithm>
#include <utility>

namespace krb::session {

FramePlayer::FramePlayer(FrameScreen& screen, krb::SoundCues& sound, krb::GameOverHandler& gameOver,
                         FrameClock& clock, QObject* parent)
    : QObject(parent), screen_(screen), sound_(sound), gameOver_(gameOver), clock_(clock) {}

FramePlayer::~FramePlayer() {
    if (playing_) clock_.cancel();  // the clock may outlive the frames it was to play
}

void FramePlayer::cellChanged(int cell, int code) { take({Change::Cell, cell, code, {}}); }

void FramePlayer::scoreChanged(const std::string& score) { take({Change::Score, 0, 0, score}); }

void FramePlayer::selectionChanged(int cell, int code) { take({Change::Selection, cell, code, {}}); }

void FramePlayer::cue(krb::Cue cue) { take({Change::Cue, static_cast<int>(cue), 0, {}}); }

void FramePlayer::pause(int milliseconds) {
    if (milliseconds <= 0) return;
    open_.pauseAfter = milliseconds;
    frames_.push_back(std::exchange(open_, Frame{}));
}

void FramePlayer::gameOverStart(const std::string& score) {
    gameOvers_.push_back(score);
    playSoon();
}

void FramePlayer::take(Change change) {
    open_.changes.push_back(std::move(change));
    playSoon();
}

void FramePlayer::playSoon() {
    // Changes that come from outside the game's own handlers are played
    // once control is back in the event loop; a handler's own are played as
    // it ends.
    if (playing_ || playPosted_ || running_) return;
    playPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] {
            if (playPosted_) play();
        },
        Qt::QueuedConnection);
}

void FramePlayer::play() {
    playPosted_ = false;
    if (playing_) return;  // what came meanwhile is played after the frames under way
    frames_.push_back(std::exchange(open_, Frame{}));
    playing_ = true;
    start_ = clock_.now();
    elapsedMs_ = 0;
    showNext();
}

void FramePlayer::showNext() {
    const Frame frame = std::move(frames_.front());
    frames_.pop_front();
    for (const Change& c : frame.changes) {
        switch (c.kind) {
            case Change::Cell: screen_.cellChanged(c.a, c.b); break;
            case Change::Score: screen_.scoreChanged(c.text); break;
            case Change::Selection: screen_.selectionChanged(c.a, c.b); break;
            case Change::Cue: break;
        }
    }
    screen_.paintChanges();
    // The cues start with the frame that is now on the screen.
    for (const Change& c : frame.changes)
        if (c.kind == Change::Cue) sound_.cue(static_cast<krb::Cue>(c.a));

    if (frames_.empty()) {
        finish();
        return;
    }
    elapsedMs_ += frame.pauseAfter;
    clock_.wakeAt(start_ + std::chrono::milliseconds(elapsedMs_), [this] { showNext(); });
}

void FramePlayer::finish() {
    playing_ = false;
    for (const std::string& score : std::exchange(gameOvers_, {})) gameOver_.gameOverStart(score);
    if (!open_.changes.empty() || !frames_.empty() || !gameOvers_.empty()) {
        play();  // taken down while the frames played
        return;
    }
    emit finished();
}

}  // namespace krb::session
