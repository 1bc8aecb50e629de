#pragma once
// `Game`, the main window: the board of 100 cells on the left, the panel with
// the score and the command buttons on the right. Its constructor is the
// program's start-up: it fits the window to the screen once, creates the
// cells, deals a new game and forgets any selection.
//
// Data flows one way: a click or a tick goes to the rules (krb::Game), which
// run it to its end at once; what they change, play and pause on is cut into
// frames by the frame player, which puts them on the screen in time while the
// player's input waits (frame_player.h, input_hold.h).

#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "saves/save_load_commands.h"
#include "ui/frame_player.h"
#include "ui/board_keys.h"
#include "board/game.h"
#include "ui/program_dirs.h"
#include "widgets/prompts.h"
#include "records/records_flow.h"
#include "ui/scaling.h"
#include "ui/sound.h"

class QLabel;
class QPushButton;

namespace krb::ui {

class BoardKeys;
class BoardView;
class HeldKeysActOnce;
class InputHold;
class QtBlinkTimer;

// A screen as the start-up reads it: its size in logical pixels, its
// logical DPI, and the room the desktop leaves on it for windows.
struct ScreenInfo {
    int widthPx = 640;
    int heightPx = 480;
    double logicalDpi = 96.0;
    QRect available;      // empty: the whole screen
    bool framed = false;  // a window manager's frame comes around the window
};

// The primary screen as it stands.
ScreenInfo PrimaryScreen();

// What the window works with from outside: the program makes the real ones,
// tests their stand-ins.
struct GameWindowSeams {
    SoundPlayer& player;        // plays the cue files
    krb::RandomSource& random;  // the draws of the giving
    krb::Clock& clock;          // the time of day, their seed
    krb::Prompts& prompts;      // message boxes and the input box
    FrameClock& frameClock;     // the time and the timer of the frames
    ScreenInfo screen;          // the screen the window is fitted to
};

class GameWindow : public QWidget, private FrameScreen, private SoundSwitch, private krb::GameOverHandler {
    Q_OBJECT
public:
    // `dirs.files` holds the records file and the saved games, `dirs.sounds`
    // the sound files.
    GameWindow(const ProgramDirs& dirs, GameWindowSeams seams, QWidget* parent = nullptr);
    ~GameWindow() override;

    krb::Game& game() { return *game_; }
    bool scaled() const { return scaled_; }  // `Scaled`: fitted to the screen at start-up

protected:
    void closeEvent(QCloseEvent* event) override;
    // The command keys (board_keys.h).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // FrameScreen: a frame's changes onto the widgets, then to the screen.
    void cellChanged(int cell, int code) override;
    void scoreChanged(const std::string& score) override;
    void selectionChanged(int cell, int code) override;
    void paintChanges() override;
    // SoundSwitch: the "Звуки" toggle
    bool isOn() const override;
    void setOn(bool on) override;
    // krb::GameOverHandler: the full board's game over, once its last frame
    // is on the screen.
    void gameOverStart(const std::string& score) override;

    void buildControls(const Design& layout);
    void Create_pole(const krb::Rect& tmpl);
    void poleClick(int i);
    void Timer1Timer();
    void newGameClick();
    void aboutClick();
    void changed(QWidget* w);
    void EndProgram();

    bool scaled_ = false;
    double dpi_ = 96.0;

    std::unique_ptr<CueSounds> sound_;
    std::unique_ptr<QtBlinkTimer> blinkTimer_;
    std::unique_ptr<krb::RecordsFlow> recordsFlow_;
    std::unique_ptr<FramePlayer> player_;
    std::unique_ptr<InputHold> inputHold_;
    std::unique_ptr<HeldKeysActOnce> heldKeys_;
    std::unique_ptr<krb::Game> game_;
    std::unique_ptr<krb::SaveLoadCommands> saveLoad_;

    BoardView* board_ = nullptr;  // `Pole`, the 100 cells
    CommandButtons commands_;
    std::unique_ptr<BoardKeys> keys_;
    QLabel* label1_ = nullptr;
    QLabel* score_ = nullptr;
    QPushButton* soundToggle_ = nullptr;
    QRegion unpainted_;  // in the window's coordinates
    bool blinkFrame_ = false;  // the frame on its way is the blink's
    bool ending_ = false;
};

}  // namespace krb::ui
