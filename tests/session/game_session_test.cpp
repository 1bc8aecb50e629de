// The game in progress on its own: every seam left out and no window.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "session/game_session.h"

namespace krb::session {
namespace {

// Every seam left out: the game's own random numbers, no sound, the steady
// clock; no window to show the frames or to hide.
TEST(GameSession, PlaysWithEverySeamLeftOutAndNoWindow) {
    GameSession session;
    EXPECT_EQ(session.game().occupiedCount(), 3) << "a game dealt at once";
    int ball = 1;
    while (session.game().isEmpty(ball)) ++ball;
    session.click(ball);
    EXPECT_EQ(session.game().startPole(), ball);
    auto* timer1 = session.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive()) << "the selected ball blinks";
    session.suspend(Away::Disabled);
    EXPECT_FALSE(timer1->isActive());
    session.resume(true);
    EXPECT_TRUE(timer1->isActive()) << "and blinks again";
    EXPECT_FALSE(session.busy()) << "a selection plays no pause";
    session.newGame();
    EXPECT_EQ(session.game().startPole(), 0);
    EXPECT_FALSE(timer1->isActive());
}

// The window goes away and comes back, and the program ends, in answer to
// the game's signals; the game itself has no window to touch.
TEST(GameSession, TellsTheWindowWhenToGoAwayComeBackAndEnd) {
    GameSession session;
    QSignalSpy away(&session, &MidEnd::suspended);
    QSignalSpy back(&session, &MidEnd::resumed);
    QSignalSpy ended(&session, &GameSession::ended);
    for (Away how : {Away::Hidden, Away::Disabled}) {
        session.suspend(how);
        ASSERT_EQ(away.count(), 1);
        EXPECT_EQ(away.takeFirst().at(0).value<Away>(), how);
        EXPECT_EQ(back.count(), 0);
        session.resume();
        EXPECT_EQ(back.count(), 1);
        back.clear();
    }
    int ball = 1;
    while (session.game().isEmpty(ball)) ++ball;
    session.click(ball);
    auto* timer1 = session.findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer1->isActive());
    session.end();
    session.end();
    EXPECT_EQ(ended.count(), 1) << "the game ends once";
    EXPECT_FALSE(timer1->isActive()) << "no blink after the end";
}

}  // namespace
}  // namespace krb::session
