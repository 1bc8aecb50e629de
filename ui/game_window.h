#pragma once
// `Game`, the main window: the board of 100 cells on the left, the panel with
// the score and the command buttons on the right. Its constructor is the
// program's start-up: it fits the window to the screen once, creates the
// cells, deals a new game and forgets any selection.
//
// Data flows one way: a click or a tick goes to the rules (krb::Game), the
// rules report every changed cell and score back, and the window puts the
// changes on the screen together: before each pause of the rules, and when
// the handling of the click or tick ends.

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "about_dialog.h"
#include "commands.h"
#include "game.h"
#include "program_dirs.h"
#include "prompts.h"
#include "records_flow.h"
#include "scaling.h"
#include "sound.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace krb::ui {

class BoardKeys;
class CellWidget;
class QtBlinkTimer;
class ShowThenPause;
class SleepPauser;

// A screen as the start-up reads it: its size in logical pixels and its
// logical DPI.
struct ScreenInfo {
    int widthPx = 640;
    int heightPx = 480;
    double logicalDpi = 96.0;
};

// What the window would otherwise make for itself. Every pointer may stay
// null; the window then uses the real thing. Tests pass recorders and
// scripted stand-ins here.
struct GameWindowSeams {
    krb::Pauser* pauser = nullptr;        // real 50 ms sleeps of the one thread, kept to the clock
    krb::SoundCues* sound = nullptr;      // the cue files, played through `player`
    SoundPlayer* player = nullptr;        // Qt Multimedia; used when `sound` is null
    krb::RandomSource* random = nullptr;  // the game's own generator
    krb::Clock* clock = nullptr;          // the time of day
    krb::Prompts* prompts = nullptr;      // message boxes and the input box
    std::optional<ScreenInfo> screen;     // the primary screen
};

// Passes the start of a game over on to whatever handles it; until someone
// is set, a full board starts nothing.
class GameOverForwarder : public krb::GameOverHandler {
public:
    krb::GameOverHandler* target = nullptr;
    void gameOverStart(const std::string& score) override {
        if (target != nullptr) target->gameOverStart(score);
    }
};

class GameWindow : public QWidget, private krb::BoardObserver, private SoundSwitch {
    Q_OBJECT
public:
    // `dirs.files` holds the records file and the saved games, `dirs.sounds`
    // the sound files.
    explicit GameWindow(ProgramDirs dirs, GameWindowSeams seams = {}, QWidget* parent = nullptr);
    ~GameWindow() override;

    krb::Game& game() { return *game_; }
    bool scaled() const { return scaled_; }  // `Scaled`: fitted to the screen at start-up
    krb::Prompts& prompts() { return *prompts_; }
    const ProgramDirs& dirs() const { return dirs_; }

    // --- Where the other windows are wired in ------------------------------
    // The game over (the name entry and the records table) takes over the
    // full board through this handler.
    void setGameOverHandler(krb::GameOverHandler* handler) { gameOver_.target = handler; }
    // "Сохранить игру", "Загрузить игру" and "Таблица рекордов": their clicks
    // belong to the saved games and the records table.
    QPushButton* savingButton() const { return saving_; }
    QPushButton* loadingButton() const { return loading_; }
    QPushButton* recordsButton() const { return records_; }
    // ------------------------------------------------------------------------

    // The game over and the records table, and the save and load commands.
    krb::RecordsFlow& recordsFlow() { return *recordsFlow_; }
    krb::SaveLoadCommands& saveLoad() { return *saveLoad_; }

    CellWidget* cell(int index) const;  // 1..100; 0 is the hidden template
    QLabel* scoreLabel() const { return score_; }
    QPushButton* newGameButton() const { return newGame_; }
    QPushButton* soundButton() const { return sound_; }
    QPushButton* aboutButton() const { return about_; }
    QPushButton* exitButton() const { return exitPr_; }
    QTimer* timer1() const;
    BoardKeys& keys() const { return *keys_; }
    AboutPr* aboutDialog() const { return aboutDialog_; }  // while it is up

public slots:
    // The tick of `Timer1`.
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The command keys (board_keys.h).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // krb::BoardObserver
    void cellChanged(int cell, int code) override;
    void scoreChanged(const std::string& score) override;
    void selectionChanged(int cell, int code) override;
    // SoundSwitch: the "Звуки" toggle
    bool isOn() const override;
    void setOn(bool on) override;

    void buildControls(const Design& layout);
    void Create_pole(const krb::Rect& tmpl);
    void poleClick(int i);
    void newGameClick();
    void aboutClick();
    // Paints every cell and the score changed since the last call, in one
    // repaint of the window.
    void showChanges();
    void changed(QWidget* w);
    static void EndProgram();

    ProgramDirs dirs_;
    bool scaled_ = false;
    double dpi_ = 96.0;

    // The real seams, made only when none is injected.
    std::unique_ptr<SleepPauser> ownPauser_;
    std::unique_ptr<ShowThenPause> pauser_;  // what the rules pause with
    std::unique_ptr<SoundPlayer> ownPlayer_;
    std::unique_ptr<krb::SoundCues> ownSound_;
    std::unique_ptr<krb::RandomSource> ownRandom_;
    std::unique_ptr<krb::Clock> ownClock_;
    std::unique_ptr<QtBlinkTimer> blinkTimer_;
    GameOverForwarder gameOver_;
    std::unique_ptr<krb::Prompts> ownPrompts_;
    krb::Prompts* prompts_ = nullptr;
    std::unique_ptr<krb::Game> game_;
    std::unique_ptr<krb::RecordsFlow> recordsFlow_;
    std::unique_ptr<krb::SaveLoadCommands> saveLoad_;

    std::array<CellWidget*, 101> pole_{};
    std::unique_ptr<BoardKeys> keys_;
    QLabel* colorOfShar_ = nullptr;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* score_ = nullptr;
    QWidget* picture1_ = nullptr;
    QPushButton* newGame_ = nullptr;
    QPushButton* records_ = nullptr;
    QPushButton* saving_ = nullptr;
    QPushButton* loading_ = nullptr;
    QPushButton* sound_ = nullptr;
    QPushButton* about_ = nullptr;
    QPushButton* exitPr_ = nullptr;
    QPointer<AboutPr> aboutDialog_;
    QRegion unpainted_;  // in the window's coordinates
};

}  // namespace krb::ui
