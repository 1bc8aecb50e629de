#pragma once
// `Game`, the main window: the board of 100 cells on the left, the panel with
// the score and the command buttons on the right. It is the view of the game
// in progress (game_session.h): its constructor fits the window to the screen
// once and creates the cells, which then show the game the session dealt.
//
// Data flows one way: a click goes to the game in progress, which runs it in
// the rules (krb::Game) to its end at once; what they change, play and pause
// on is cut into frames by the frame player, which puts them on this window
// in time while the player's input waits (frame_player.h, input_hold.h).

#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "records/records_flow.h"
#include "saves/save_load_commands.h"
#include "ui/board_keys.h"
#include "ui/commands.h"
#include "session/frame_screen.h"
#include "session/game_session.h"
#include "ui/scaling.h"
#include "widgets/prompts.h"

class QLabel;
class QScreen;
class QPushButton;

namespace krb::ui {

class HeardBoard;
class BoardKeys;
class BoardView;
class HeldKeysActOnce;
class SpokenNotice;
class TurnAnnouncer;

// A screen as the start-up reads it: its size in logical pixels, its
// logical DPI, and the room the desktop leaves on it for windows.
struct ScreenInfo {
    int widthPx = 640;
    int heightPx = 480;
    double logicalDpi = 96.0;
    QRect available;      // empty: the whole screen
    bool framed = false;  // a window manager's frame comes around the window
};

// A screen as it stands, and the primary screen.
ScreenInfo ScreenInfoOf(const QScreen* screen);
ScreenInfo PrimaryScreen();

class GameWindow : public QWidget, private session::FrameScreen {
    Q_OBJECT
public:
    // The view of `session`, fitted to `screen`; `filesDir` holds the
    // records file and the saved games, and `prompts` are the message boxes
    // and the input box of its commands.
    GameWindow(session::GameSession& session, krb::widgets::Prompts& prompts, const QString& filesDir,
               const ScreenInfo& screen, QWidget* parent = nullptr);
    ~GameWindow() override;

    // Fits the window and every control to `screen` afresh from the design,
    // by the same fitting as at the start: the window does this itself
    // whenever it goes to a screen of another size or scale.
    void fitTo(const ScreenInfo& screen);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The command keys (board_keys.h).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // FrameScreen: a frame's changes onto the widgets, then to the screen.
    void cellChanged(int cell, int code) override;
    void scoreChanged(const std::string& score) override;
    void selectionChanged(int cell, int code) override;
    void paintChanges() override;
    const QWindow* shownIn() const override;

    widgets::Design fittedLayout(const ScreenInfo& screen);
    QSize sizeToControls(const widgets::Design& layout);
    void keepOnScreen();
    void screenMoved(QScreen* screen);
    void buildControls(const widgets::Design& layout);
    std::array<QRect, krb::kCells + 1> CellPixels(const krb::Rect& tmpl) const;
    void Create_pole(const krb::Rect& tmpl);
    void aboutClick();
    // The game has ended: every window closed, the application told.
    void endProgram();
    void changed(QWidget* w);
    // The screen reader's announcer, made when one first listens; null
    // while none does, so that a game played by sight runs none of it.
    TurnAnnouncer* announcer();

    session::GameSession& session_;
    double dpi_ = 96.0;
    ScreenInfo screen_;           // the screen the window is fitted to
    qreal ratio_ = 0;             // and that screen's pixel ratio, once shown
    QScreen* watched_ = nullptr;  // whose changes fit the window again
    bool watchingScreen_ = false;

    std::unique_ptr<krb::records::RecordsFlow> recordsFlow_;
    std::unique_ptr<HeldKeysActOnce> heldKeys_;
    std::unique_ptr<krb::saves::SaveLoadCommands> saveLoad_;

    BoardView* board_ = nullptr;  // `Pole`, the 100 cells
    Commands commands_;
    std::unique_ptr<BoardKeys> keys_;
    std::unique_ptr<HeardBoard> heard_;
    std::unique_ptr<SpokenNotice> notice_;
    std::unique_ptr<TurnAnnouncer> announcer_;
    QLabel* label1_ = nullptr;
    QLabel* score_ = nullptr;
    QRegion unpainted_;  // in the window's coordinates
};

}  // namespace krb::ui
