#include "session/game_session.h"

#include <QAction>
#include <QTimer>

#include "session/qt_blink_timer.h"
#include "session/input_hold.h"

namespace krb::session {

namespace {

// No sound output: every cue is taken as played.
class SilentPlayer : public sound::SoundPlayer {
public:
    bool play(const QString&) override { return true; }
};

}  // namespace

// The seams the game in progress supplies itself when they are left out;
// the rules supply their own random numbers and time of day.
struct GameSession::Quiet {
    SilentPlayer player;
    QtFrameClock frameClock;
};

GameSession::GameSession(SessionSeams seams, QObject* parent) : MidEnd(parent), quiet_(std::make_unique<Quiet>()) {
    sound::SoundPlayer& player = seams.player != nullptr ? *seams.player : quiet_->player;
    FrameClock& frameClock = seams.frameClock != nullptr ? *seams.frameClock : quiet_->frameClock;

    // The rules reach the screen, the cues and the game over through the
    // frame player; the blink's ticks and the player's input wait for it.
    soundSwitch_ = new QAction(QStringLiteral("Звуки"), this);
    soundSwitch_->setCheckable(true);
    soundSwitch_->setChecked(true);
    sound_ = std::make_unique<CueSounds>(seams.soundDir, player, *soundSwitch_);
    blinkTimer_ = std::make_unique<QtBlinkTimer>(this);
    connect(blinkTimer_->timer(), &QTimer::timeout, this, &GameSession::tick);
    FrameScreen& screen = *this;
    krb::GameOverHandler& gameOver = *this;
    player_ = std::make_unique<FramePlayer>(screen, *sound_, gameOver, frameClock);
    inputHold_ = std::make_unique<InputHold>([this] { return busy(); });
    connect(player_.get(), &FramePlayer::finished, inputHold_.get(), &InputHold::release);
    connect(player_.get(), &FramePlayer::finished, this, &GameSession::finished);
    game_ = std::make_unique<krb::Game>(krb::GameSeams{player_.get(), player_.get(), player_.get(),
                                                       blinkTimer_.get(), seams.random, seams.clock, player_.get()});

    game_->FillNearOffset();
    game_->NewGameCreate();
    game_->AllNull();
}

GameSession::~GameSession() = default;

void GameSession::attach(FrameScreen& view) {
    view_ = &view;
    player_->play();
}

void GameSession::detach() {
    view_ = nullptr;
}

void GameSession::click(int cell) {
    player_->playAfter([&] { game_->PoleClick(cell); });
}

void GameSession::tick() {
    // The turn switches `Timer1` off before its frames play, so no tick
    // comes meanwhile; should one be under way as it does, the blink waits
    // for the frames to end like everything else.
    if (busy()) return;
    blinkFrame_ = true;
    player_->playAfter([&] { game_->Timer1Tick(); });
    blinkFrame_ = false;
}

void GameSession::newGame() {
    player_->playAfter([&] { game_->NewGameClick(); });
}

bool GameSession::busy() const { return player_->playing(); }

void GameSession::end() {
    if (ending_) return;
    ending_ = true;
    inputHold_->endInput();
    blinkTimer_->setEnabled(false);
    emit ended();
}

void GameSession::stateChanged() { player_->play(); }

void GameSession::cellChanged(int cell, int code) {
    if (view_ != nullptr) view_->cellChanged(cell, code);
}

void GameSession::scoreChanged(const std::string& score) {
    if (view_ != nullptr) view_->scoreChanged(score);
}

void GameSession::selectionChanged(int cell, int code) {
    if (view_ != nullptr) view_->selectionChanged(cell, code);
}

void GameSession::paintChanges() {
    if (view_ != nullptr) view_->paintChanges();
}

void GameSession::gameOverStart(const std::string& score) {
    // The close box clicked while the walk that filled the board was shown:
    // the program ends as the walk has been shown, before the game over
    // asks for a name.
    const QWindow* shown = view_ != nullptr ? view_->shownIn() : nullptr;
    if (shown != nullptr && inputHold_->holdsClose(shown)) {
        end();
        return;
    }
    emit gameOver(QString::fromStdString(score));
}

}  // namespace krb::session
