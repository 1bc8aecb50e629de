// Input held while the game is busy, on a plain window with two buttons: the
// order it is handed on in, and a dialog that held input opens.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "session/input_hold.h"

namespace krb::session {
namespace {

class InputHoldTest : public ::testing::Test {
protected:
    bool busy = true;
    InputHold hold{[this] { return busy; }};
    QWidget window;
    QPushButton* a = new QPushButton("a", &window);
    QPushButton* b = new QPushButton("b", &window);
    std::vector<char> clicked;

    void SetUp() override {
        a->setGeometry(0, 0, 50, 30);
        b->setGeometry(60, 0, 50, 30);
        QObject::connect(a, &QPushButton::clicked, [this] { clicked.push_back('a'); });
        QObject::connect(b, &QPushButton::clicked, [this] { clicked.push_back('b'); });
        window.resize(120, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // As the desktop sends a click: to the window, where the button lies.
    void click(QPushButton* button) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().center());
    }
};

TEST_F(InputHoldTest, HeldWhileBusyAndHandedOnInOrder) {
    click(b);
    click(a);
    click(b);
    EXPECT_TRUE(clicked.empty());
    busy = false;
    hold.release();
    EXPECT_EQ(clicked, (std::vector<char>{'b', 'a', 'b'}));
    click(a);
    EXPECT_EQ(clicked.back(), 'a') << "not busy: at once";
}

TEST_F(InputHoldTest, InputThatMakesTheGameBusyAgainKeepsTheRestHeld) {
    QObject::connect(a, &QPushButton::clicked, [this] { busy = true; });
    click(a);
    click(b);
    busy = false;
    hold.release();
    EXPECT_EQ(clicked, std::vector<char>{'a'});
    click(b);  // newer: after the one still held
    busy = false;
    hold.release();
    EXPECT_EQ(clicked, (std::vector<char>{'a', 'b', 'b'}));
}

TEST_F(InputHoldTest, ADialogThatHeldInputOpensTakesTheRestInItsWait) {
    int dialogs = 0;
    QObject::connect(a, &QPushButton::clicked, [&] {
        // A modal dialog that waits in an event loop of its own, then goes.
        ++dialogs;
        QWidget dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QEventLoop wait;
        QTimer::singleShot(0, &wait, &QEventLoop::quit);
        wait.exec();
        dialog.hide();
    });
    click(a);
    click(b);
    busy = false;
    hold.release();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(clicked, std::vector<char>{'a'}) << "b came while the dialog was up, to the window under it";
    click(b);
    EXPECT_EQ(clicked.back(), 'b');
}

// The program ends while input waits: none of what waits is handed on, and
// nothing that comes later is let through either.
TEST_F(InputHoldTest, InputAfterTheEndIsDropped) {
    int closes = 0;
    struct Closes : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close) ++*count;
            return false;
        }
    } watch;
    watch.count = &closes;
    window.installEventFilter(&watch);

    click(a);
    EXPECT_FALSE(hold.holdsClose(window.windowHandle()));
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
    click(b);
    EXPECT_TRUE(hold.holdsClose(window.windowHandle())) << "the close box waits with the clicks";
    hold.endInput();
    EXPECT_FALSE(hold.holdsClose(window.windowHandle())) << "what waited is dropped";
    busy = false;
    hold.release();
    click(a);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QCloseEvent again;
    QCoreApplication::sendEvent(window.windowHandle(), &again);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(closes, 0);
    window.removeEventFilter(&watch);
}

}  // namespace
}  // namespace krb::session
