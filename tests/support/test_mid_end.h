#pragma once
// The game in progress as the commands and dialogs see it (MidEnd), over a
// game wired to the recorders of fakes.h and a plain widget standing in for
// the main window. The test keeps the rules' state in its hands: it lays
// boards and starts game overs through the game's own operations.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <memory>

#include "tests/support/fakes.h"
#include "session/mid_end.h"
#include "widgets/window_follows_game.h"

namespace krb::test {

// The game in progress over a game the test has wired itself; no window.
class MidEndOf : public session::MidEnd {
public:
    explicit MidEndOf(Game& game) : rules_(game) {}
    const Game& game() const override { return rules_; }

protected:
    Game& state() override { return rules_; }

private:
    Game& rules_;
};

class TestMidEnd : public session::MidEnd, public GameOverHandler {
public:
    Recorder rec;
    ScriptedRandom random;
    FixedClock clock;
    Game rules{GameSeams{&rec, &rec, &rec, &rec, &random, &clock, this}};
    // The main window, where there is a QApplication for it.
    std::unique_ptr<QWidget> mainWindow;

    TestMidEnd() {
        rules.FillNearOffset();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setObjectName("Game");
        widgets::WindowFollowsGame(*mainWindow, *this);
    }

    const Game& game() const override { return rules; }

    // The board full: the game over goes out at once, as the frames' end
    // would send it in the game.
    void gameOverStart(const std::string& score) override { emit gameOver(QString::fromStdString(score)); }

protected:
    Game& state() override { return rules; }
};

}  // namespace krb::test
