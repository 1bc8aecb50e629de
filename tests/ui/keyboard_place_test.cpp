// The keyboard's place in the main window across the dialogs: whatever opens
// and however it closes (ОК, Отмена, Esc), the keyboard comes back to the
// cell of the board's cursor or to the button that opened the dialog. The
// game is played with the real message boxes and input box, at the keyboard
// only: keys go to the control that has the keyboard, as the desktop sends
// them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/about_pr.h"
#include "tests/board/board_helpers.h"
#include "ui/board_view.h"
#include "tests/support/fake_player.h"
#include "tests/support/fakes.h"
#include "saves/files.h"
#include "tests/support/found.h"
#include "ui/game_window.h"
#include "widgets/qt_prompts.h"
#include "records/records_window.h"
#include "records/your_name.h"

namespace krb::ui {
namespace {

// Answers the modal boxes in the order they come up, one answer each, and
// notes each box's title.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;
    ModalAnswers() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == answered_ || answers_.empty()) return;
            answered_ = modal;
            titles.push_back(modal->windowTitle().toStdString());
            Answer next = std::move(answers_.front());
            answers_.pop_front();
            next(modal);
        });
        poll_.start(5);
    }
    void then(Answer a) { answers_.push_back(std::move(a)); }
    bool done() const { return answers_.empty(); }
    std::vector<std::string> titles;

private:
    QTimer poll_;
    std::deque<Answer> answers_;
    QPointer<QWidget> answered_;
};

void Press(QWidget* box, Qt::Key k) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, k); }
ModalAnswers::Answer Key(Qt::Key k) {
    return [k](QWidget* box) { Press(box, k); };
}
ModalAnswers::Answer Type(const QString& text) {
    return [text](QWidget* box) {
        QTest::keyClicks(box->focusWidget(), text);
        Press(box, Qt::Key_Return);
    };
}

class KeyboardPlaceTest : public ::testing::Test {
protected:
    krb::test::ScriptedRandom random;
    krb::test::FixedClock clock;
    krb::test::FakePlayer sound;
    session::QtFrameClock frames;
    widgets::QtPrompts prompts;
    QTemporaryDir dir;
    std::unique_ptr<session::GameSession> session;
    std::unique_ptr<GameWindow> window;
    ModalAnswers modals;

    void SetUp() override {
        session =
            std::make_unique<session::GameSession>(session::SessionSeams{&sound, dir.path(), &random, &clock, &frames});
        window = std::make_unique<GameWindow>(*session, prompts, dir.path(), ScreenInfo{});
        prompts.setParentWindow(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A ball in cell 1, where the board's cursor starts.
        session->loadPosition(krb::test::BoardOf({"1....", ".2", "..3"}));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        session.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BoardView* view() { return krb::test::Control<BoardView>(window.get(), "Pole"); }
    // The keyboard to the board, its cursor at cell k.
    void focusCell(int k) {
        view()->setCursor(k);
        view()->setFocus();
    }
    QPushButton* button(const char* name) { return krb::test::Control<QPushButton>(window.get(), name); }

    // A key as the desktop sends it: to the control with the keyboard.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard";
        QTest::keyClick(target, k, mods);
    }
    // The keyboard is on `w` once the window system has given the main
    // window back. A window manager activates the main window as its dialog
    // goes; the offscreen screen has none, and the test does it in its
    // place.
    bool KeyboardOn(QWidget* w) {
        if (QApplication::activeWindow() == nullptr && w->window()->isVisible()) w->window()->activateWindow();
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
    }
    // The keyboard is on the board, its cursor at cell k.
    bool KeyboardOnCell(int k) { return KeyboardOn(view()) && view()->cursor() == k; }
    // A window just shown has the keyboard once the window system has
    // activated it.
    static bool KeyboardIn(QWidget* window) {
        return QTest::qWaitFor(
            [window] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == window; }, 2000);
    }
    static QString Name(QWidget* w) { return w == nullptr ? "nothing" : w->objectName(); }

    // The board as it stands, one character a cell.
    std::string board() {
        std::string codes;
        for (int k = 1; k <= 100; ++k) codes += static_cast<char>('0' + session->game().colourOf(k));
        return codes;
    }
};

// The keyboard starts on the board's cursor, and every new game puts it back
// there, however it was dealt: a button has it only once the player has
// moved it there, so Enter pressed once too often (to close a message) acts
// on the board and never deals a new game.
TEST_F(KeyboardPlaceTest, TheKeyboardStartsOnTheBoardAndEveryNewGameBringsItBack) {
    EXPECT_TRUE(KeyboardOnCell(1)) << "at the start the keyboard is on " << Name(QApplication::focusWidget()).toStdString();
    const struct {
        const char* what;
        std::function<void()> deal;
    } cases[] = {
        {"Ctrl+N", [&] { key(Qt::Key_N, Qt::ControlModifier); }},
        {"Tab and Enter", [&] {
             key(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), button("NewGame"));
             key(Qt::Key_Return);
         }},
        {"Tab and Space", [&] {
             key(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), button("NewGame"));
             key(Qt::Key_Space);
         }},
        {"a click", [&] { QTest::mouseClick(button("NewGame"), Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        focusCell(23);
        session->loadPosition(krb::test::BoardOf({"1....", ".2"}, "12"));
        ASSERT_EQ(session->game().score(), "12");
        c.deal();
        ASSERT_EQ(session->game().score(), "0") << c.what << " dealt no new game";
        EXPECT_TRUE(KeyboardOnCell(23)) << c.what << ": the keyboard is on "
                                        << Name(QApplication::focusWidget()).toStdString();
        // Enter twice more: on the board's cell (an empty one), not a second deal.
        session->loadPosition(krb::test::BoardOf({"1....", ".2"}, "12"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        EXPECT_EQ(session->game().score(), "12") << c.what << ": a second Enter dealt a new game";
    }
}

TEST_F(KeyboardPlaceTest, TheSaveBoxAndItsMessagesGiveTheKeyboardBackToTheBoard) {
    struct Case {
        const char* what;
        std::vector<ModalAnswers::Answer> answers;
        std::vector<std::string> boxes;
    };
    QFile(dir.filePath("old.krb")).open(QIODevice::WriteOnly);
    const Case cases[] = {
        {"Esc on the input box", {Key(Qt::Key_Escape)}, {"Сохранение игры"}},
        {"Отмена on the input box", {[](QWidget* box) {
             for (auto* b : box->findChildren<QPushButton*>())
                 if (b->text() == "Отмена") b->click();
         }},
         {"Сохранение игры"}},
        {"a name, ОК and the message", {Type("mine"), Key(Qt::Key_Return)}, {"Сохранение игры", "Игра сохранена!"}},
        {"a name taken, the question and Esc on it",
         {Type("old"), Key(Qt::Key_Escape)},
         {"Сохранение игры", "Сохранение"}},
    };
    for (const Case& c : cases) {
        focusCell(1);
        ASSERT_TRUE(KeyboardOnCell(1));
        const std::string before = board();
        modals.titles.clear();
        for (const auto& a : c.answers) modals.then(a);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(modals.done()) << c.what;
        EXPECT_EQ(modals.titles, c.boxes) << c.what;
        EXPECT_TRUE(KeyboardOnCell(1)) << c.what << ": the keyboard is on " << Name(QApplication::focusWidget()).toStdString();
        // The next Space is meant for the board: it selects the ball under
        // the cursor, and never deals a new game.
        key(Qt::Key_Space);
        EXPECT_EQ(board(), before) << c.what;
        EXPECT_EQ(session->game().startPole(), 1) << c.what;
        key(Qt::Key_Space);  // and lets it go again
        ASSERT_EQ(session->game().startPole(), 0);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("mine.krb")));
}

TEST_F(KeyboardPlaceTest, TheButtonThatOpenedADialogHasTheKeyboardBack) {
    struct Case {
        const char* button;
        Qt::Key press;  // Space or Enter on the button
        std::function<void()> close;
    };
    auto shown = [](const char* name) { return krb::test::ShownWindow<QWidget>(name); };
    const Case cases[] = {
        {"Saving", Qt::Key_Space, [&] { modals.then(Key(Qt::Key_Escape)); }},
        {"About", Qt::Key_Return, [&] { QTest::keyClick(shown("AboutPr"), Qt::Key_Escape); }},
        {"Records", Qt::Key_Space, [&] { QTest::keyClick(shown("Record"), Qt::Key_Escape); }},
        {"Loading", Qt::Key_Space, [&] {
             QWidget* files = shown("Files");
             ASSERT_NE(files, nullptr);
             QTest::keyClick(files->focusWidget(), Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        QPushButton* opener = button(c.button);
        opener->setFocus();
        ASSERT_TRUE(KeyboardOn(opener));
        // The input box is modal: its answer is queued before the key.
        if (std::string(c.button) == "Saving") c.close();
        key(c.press);
        if (std::string(c.button) != "Saving") c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->isVisible() && window->isEnabled()) << c.button;
        EXPECT_TRUE(KeyboardOn(opener)) << c.button << ": the keyboard is on "
                                        << Name(QApplication::focusWidget()).toStdString();
    }
}

TEST_F(KeyboardPlaceTest, F1AndTheAboutDialogsEscOrEnter) {
    for (const Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
        focusCell(12);
        ASSERT_TRUE(KeyboardOnCell(12));
        key(Qt::Key_F1);
        auto* about = krb::test::ShownWindow<AboutPr>("AboutPr");
        ASSERT_NE(about, nullptr);
        EXPECT_FALSE(window->isVisible());
        QTest::keyClick(about->focusWidget(), close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(KeyboardOnCell(12)) << "the keyboard is on " << Name(QApplication::focusWidget()).toStdString();
    }
}

// The files dialog at the keyboard: it opens on the list of games with the
// first one chosen; Up and Down choose; Enter loads, and Esc cancels. The
// keyboard then is on the board's cursor again, after the message of a
// damaged file too.
TEST_F(KeyboardPlaceTest, TheFilesDialogByKeyboard) {
    // "a" holds a game of one ball in cell 100, "b" is damaged, "c" holds
    // one ball in cell 50.
    auto game = [](int at) {
        QByteArray text = "7\r\n";
        for (int k = 1; k <= 100; ++k) text += k == at ? " 2 \r\n" : " 0 \r\n";
        return text;
    };
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("a.krb", game(100));
    write("b.krb", "7\r\n 1 \r\n");
    write("c.krb", game(50));

    auto files = [] { return krb::test::ShownWindow<krb::saves::Files>("Files"); };
    auto open = [&] {
        focusCell(1);
        EXPECT_TRUE(KeyboardOnCell(1));
        key(Qt::Key_O, Qt::ControlModifier);
        krb::saves::Files* dialog = files();
        EXPECT_NE(dialog, nullptr);
        // The keyboard is on the list of games.
        if (dialog != nullptr) {
            auto* file1 = krb::test::Control<QListView>(dialog, "File1");
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == file1; }, 2000))
                << "the keyboard is on " << Name(QApplication::focusWidget()).toStdString();
        }
        return dialog;
    };

    krb::saves::Files* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* file1 = krb::test::Control<QListView>(dialog, "File1");
    auto chosen = [&] {
        const QModelIndexList rows = file1->selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows.front().data().toString() : QStringLiteral("(%1 chosen)").arg(rows.size());
    };
    EXPECT_EQ(chosen(), "a.krb") << "the first game is chosen";
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(chosen(), "c.krb");
    key(Qt::Key_Up);
    EXPECT_EQ(chosen(), "b.krb");
    key(Qt::Key_Down);
    key(Qt::Key_Return);  // loads c
    EXPECT_EQ(files(), nullptr);
    EXPECT_EQ(session->game().colourOf(50), 2);
    EXPECT_EQ(session->game().score(), "7");
    EXPECT_TRUE(KeyboardOnCell(1)) << "after a load the keyboard is on "
                                     << Name(QApplication::focusWidget()).toStdString();

    // The damaged file: its message, then the board again.
    ASSERT_NE(open(), nullptr);
    key(Qt::Key_Down);
    modals.titles.clear();
    modals.then(Key(Qt::Key_Return));
    key(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(modals.titles.size(), 1u) << "the damaged file's message";
    EXPECT_EQ(files(), nullptr);
    EXPECT_TRUE(KeyboardOnCell(1)) << "after the damaged file the keyboard is on "
                                     << Name(QApplication::focusWidget()).toStdString();

    // Esc, and Отмена reached with Tab.
    for (bool tab : {false, true}) {
        ASSERT_NE(open(), nullptr);
        if (tab) {
            key(Qt::Key_Tab);  // ОК
            key(Qt::Key_Tab);  // Отмена
            ASSERT_EQ(QApplication::focusWidget()->property("text").toString(), "Отмена");
            key(Qt::Key_Space);
        } else {
            key(Qt::Key_Escape);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(files(), nullptr);
        EXPECT_TRUE(KeyboardOnCell(1)) << (tab ? "Отмена" : "Esc") << ": the keyboard is on "
                                         << Name(QApplication::focusWidget()).toStdString();
    }
}

// The drives and the folders are a Shift+Tab away from the games, and each
// of the three lists has a name for a screen reader.
TEST_F(KeyboardPlaceTest, TheFilesDialogsListsAreNamedAndInReach) {
    QFile(dir.filePath("a.krb")).open(QIODevice::WriteOnly);
    button("Loading")->click();
    krb::saves::Files* dialog = krb::test::ShownWindow<krb::saves::Files>("Files");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog->findChild<QWidget*>("File1"); },
                                2000));
    struct Stop { const char* control; const char* name; };
    const Stop stops[] = {{"File1", "Игры"}, {"Dir1", "Папки"}, {"Drive1", "Диски"}};
    for (const Stop& s : stops) {
        QWidget* w = krb::test::Control<QWidget>(dialog, s.control);
        EXPECT_EQ(w->accessibleName(), s.name) << s.control;
        EXPECT_EQ(QApplication::focusWidget(), w) << s.control;
        key(Qt::Key_Backtab);
    }
    key(Qt::Key_Escape);
}

// The end of a game played at the keyboard: the name window and the records
// table, each closed with Enter, leave the keyboard on the board.
TEST_F(KeyboardPlaceTest, AfterTheGameOverTheKeyboardIsOnTheBoard) {
    // Every cell holds a ball, no two alike side by side, but for cells 90,
    // 99 and 100. The ball of cell 89 goes to 100; the three new balls fill
    // the board.
    krb::test::Rows rows = krb::test::PatternRows();
    for (int k : {90, 99, 100}) krb::test::SetCell(rows, k, '.');
    session->loadPosition(krb::test::BoardOf(rows, session->game().score()));
    QCoreApplication::processEvents();
    krb::test::Script(random, "c89 k1 c90 k2 c99 k3");

    focusCell(89);
    ASSERT_TRUE(KeyboardOnCell(89));
    key(Qt::Key_Space);
    key(Qt::Key_Right);  // column 10, row 9
    key(Qt::Key_Down);   // column 10, row 10
    key(Qt::Key_Space);
    krb::records::YourName* name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (name = krb::test::ShownWindow<krb::records::YourName>("YourName")) != nullptr; }, 3000));
    ASSERT_TRUE(KeyboardIn(name));
    key(Qt::Key_Escape);  // refused: the window goes only through its ОК
    ASSERT_EQ(krb::test::ShownWindow<krb::records::YourName>("YourName"), name);
    QTest::keyClicks(QApplication::focusWidget(), "Vasya");
    key(Qt::Key_Return);
    krb::records::RecordsWindow* record = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (record = krb::test::ShownWindow<krb::records::RecordsWindow>("Record")) != nullptr; }, 2000));
    ASSERT_TRUE(KeyboardIn(record));
    key(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(krb::test::ShownWindow<krb::records::RecordsWindow>("Record"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(KeyboardOnCell(100)) << "the keyboard is on " << Name(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("records")));
}

}  // namespace
}  // namespace krb::ui
