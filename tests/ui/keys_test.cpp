#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/board_keys.h"
#include "ui/commands.h"
#include "ui/held_keys_act_once.h"
#include "ui/board_view.h"
#include "tests/ui/held_key.h"

// The board and the commands at the keyboard, on a stand-in main window that
// hands its unused keys to BoardKeys as the game's main window does.

namespace krb::ui {
namespace {

class KeysWindow : public QWidget {
public:
    KeysWindow() {
        sound.setCheckable(true);
        commands = MakeCommands(*this, sound);
        const std::pair<const char*, QAction*> list[] = {{"NewGame", commands.newGame},
                                                         {"Saving", commands.saving},
                                                         {"Loading", commands.loading},
                                                         {"About", commands.about},
                                                         {"ExitPr", commands.exitPr}};
        for (const auto& [name, action] : list) {
            auto* b = new QPushButton(this);
            ShowAction(*b, *action);
            b->setObjectName(name);
            b->setGeometry(400, 30 * int(buttons.size()), 100, 25);
            QObject::connect(action, &QAction::triggered, [this, name = name] { pressed.push_back(name); });
            buttons.push_back(b);
        }
        board = new BoardView(this);
        std::array<QRect, 101> places{};
        for (int k = 1; k <= 100; ++k) places[k] = QRect((krb::ColumnOf(k) - 1) * 30, (krb::RowOf(k) - 1) * 31, 30, 31);
        board->setCellPlaces(places);
        QObject::connect(board, &BoardView::clicked, [this](int i) { clicked.push_back(i); });
        keys = std::make_unique<BoardKeys>(*board, commands.all());
        resize(520, 320);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!keys->keyPressed(*e, *this)) QWidget::keyPressEvent(e);
    }

    QAction sound;
    Commands commands;
    BoardView* board = nullptr;
    std::vector<QPushButton*> buttons;
    std::unique_ptr<BoardKeys> keys;
    std::vector<int> clicked;
    std::vector<std::string> pressed;
};

class BoardKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // The keyboard on the board at cell k, as a click or Tab puts it there.
    void focusCell(int k) {
        window.board->setCursor(k);
        window.board->setFocus();
    }
    // The keyboard is on the board, its cursor at cell k.
    bool onCell(int k) const { return focus() == window.board && window.board->cursor() == k; }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }

    HeldKeysActOnce heldKeys;  // as the game has it
    KeysWindow window;
};

TEST_F(BoardKeysTest, TabReachesTheBoardOnceAtTheCursorsCell) {
    window.buttons[0]->setFocus();
    std::vector<QWidget*> seen;
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab);
        seen.push_back(focus());
    }
    // The five buttons and the board, at the cursor's cell, then round again.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<QWidget*>(window.board)), 1);
    EXPECT_EQ(window.board->cursor(), 1);
    // Tab does not move the cursor: it reaches the board where it left it.
    focusCell(45);
    window.buttons[0]->setFocus();
    for (int i = 0; i < 6 && focus() != window.board; ++i) key(Qt::Key_Tab);
    EXPECT_TRUE(onCell(45));
}

TEST_F(BoardKeysTest, ArrowsMoveTheCursorAndStopAtTheEdges) {
    focusCell(1);
    struct Step { Qt::Key key; int cell; };
    // Right is the next column (ten cell numbers on), Down the next row.
    const Step steps[] = {{Qt::Key_Left, 1}, {Qt::Key_Up, 1},    {Qt::Key_Right, 11}, {Qt::Key_Down, 12},
                          {Qt::Key_Down, 13}, {Qt::Key_Left, 3},  {Qt::Key_Up, 2}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_TRUE(onCell(s.cell)) << s.key;
    }
    focusCell(100);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down}) {
        key(k);
        EXPECT_TRUE(onCell(100)) << "the far corner holds the cursor";
    }
    focusCell(91);
    key(Qt::Key_Up);
    EXPECT_TRUE(onCell(91));
    key(Qt::Key_Left);
    EXPECT_TRUE(onCell(81));
    EXPECT_TRUE(window.clicked.empty()) << "moving the cursor clicks nothing";
}

TEST_F(BoardKeysTest, SpaceAndEnterActOnTheCursorsCellAsAClick) {
    focusCell(34);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(window.board, &held);
    EXPECT_EQ(window.clicked, (std::vector<int>{34, 34, 34})) << "a key held down acts once";
    EXPECT_TRUE(window.pressed.empty());
}

TEST_F(BoardKeysTest, AClickOnACellPutsTheCursorThere) {
    const QRect cell57 = window.board->cellRect(57);
    QTest::mouseClick(window.board, Qt::LeftButton, {}, cell57.bottomRight());
    EXPECT_TRUE(onCell(57));
    EXPECT_EQ(window.clicked, std::vector<int>{57});
    key(Qt::Key_Right);
    EXPECT_TRUE(onCell(67));
    // The right button moves the cursor but clicks nothing; a press on one
    // cell let go on another is no click either.
    QTest::mouseClick(window.board, Qt::RightButton, {}, window.board->cellRect(12).center());
    EXPECT_TRUE(onCell(12));
    QTest::mousePress(window.board, Qt::LeftButton, {}, window.board->cellRect(13).center());
    QTest::mouseRelease(window.board, Qt::LeftButton, {}, window.board->cellRect(14).center());
    EXPECT_EQ(window.clicked, std::vector<int>{57});
}

TEST_F(BoardKeysTest, TheCommandsKeysPressTheirButtonsFromAnywhere) {
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; const char* button; };
    const Case cases[] = {{Qt::Key_N, Qt::ControlModifier, "NewGame"}, {Qt::Key_S, Qt::ControlModifier, "Saving"},
                          {Qt::Key_O, Qt::ControlModifier, "Loading"}, {Qt::Key_F1, Qt::NoModifier, "About"},
                          {Qt::Key_Q, Qt::ControlModifier, "ExitPr"}};
    window.board->setCursor(5);
    for (QWidget* from : {static_cast<QWidget*>(window.board), static_cast<QWidget*>(window.buttons[2])}) {
        for (const Case& c : cases) {
            window.pressed.clear();
            from->setFocus();
            key(c.key, c.mods);
            EXPECT_EQ(window.pressed, std::vector<std::string>{c.button}) << c.button;
        }
    }
    window.pressed.clear();
    focusCell(5);
    key(Qt::Key_N);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(window.pressed.empty()) << "only the commands' own keys";
    EXPECT_TRUE(window.clicked.empty());
}

// The keyboard handed to the window before Qt has made it active, as on
// Wayland right after a dialog closes: no shortcut can match yet, and the
// command's key still presses its button, once; other keys stay the board's.
TEST_F(BoardKeysTest, TheCommandsKeysCountBeforeTheWindowIsActive) {
    window.board->setCursor(5);
    window.board->setFocus();
    {
        // A dialog had the keyboard and is gone; nothing is active yet.
        QWidget dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    QTest::keyClick(window.board, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window.board, Qt::Key_F1);
    QTest::keyClick(window.board, Qt::Key_N);
    QTest::keyClick(window.board, Qt::Key_Space);
    EXPECT_EQ(window.pressed, (std::vector<std::string>{"Saving", "About"}));
    EXPECT_EQ(window.clicked, std::vector<int>{5});
    window.pressed.clear();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(window.board, &repeat);
    EXPECT_TRUE(window.pressed.empty()) << "a repeat of a held key";
    window.commands.saving->setEnabled(false);
    EXPECT_FALSE(window.buttons[1]->isEnabled()) << "the button follows its command";
    QTest::keyClick(window.board, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(window.pressed.empty()) << "a command that cannot be used";
}

TEST_F(BoardKeysTest, EnterPressesTheButtonWithTheKeyboard) {
    window.buttons[1]->setFocus();
    key(Qt::Key_Return);
    window.buttons[3]->setFocus();
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window.pressed, (std::vector<std::string>{"Saving", "About"}));
}

// A key held down: the keyboard repeats it, and the command, the button or
// the cell acts once all the same.
TEST_F(BoardKeysTest, AKeyHeldDownActsOnce) {
    struct Case {
        const char* what;
        QWidget* from;
        int cursor;  // the board's cursor
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> pressed;
        std::vector<int> clicked;
    };
    const Case cases[] = {
        {"Enter on a button", window.buttons[0], 1, Qt::Key_Return, Qt::NoModifier, {"NewGame"}, {}},
        {"keypad Enter on a button", window.buttons[2], 1, Qt::Key_Enter, Qt::KeypadModifier, {"Loading"}, {}},
        {"Space on a button", window.buttons[0], 1, Qt::Key_Space, Qt::NoModifier, {"NewGame"}, {}},
        {"Ctrl+N", window.board, 5, Qt::Key_N, Qt::ControlModifier, {"NewGame"}, {}},
        {"F1", window.buttons[1], 1, Qt::Key_F1, Qt::NoModifier, {"About"}, {}},
        {"Space on a cell", window.board, 34, Qt::Key_Space, Qt::NoModifier, {}, {34}},
        {"Enter on a cell", window.board, 34, Qt::Key_Return, Qt::NoModifier, {}, {34}},
    };
    for (const bool marked : {true, false}) {
        for (const Case& c : cases) {
            window.pressed.clear();
            window.clicked.clear();
            window.board->setCursor(c.cursor);
            c.from->setFocus();
            test::HoldKey(c.key, c.mods, 5, marked);
            EXPECT_EQ(window.pressed, c.pressed) << c.what << (marked ? "" : ", repeats unmarked");
            EXPECT_EQ(window.clicked, c.clicked) << c.what << (marked ? "" : ", repeats unmarked");
        }
    }
}

TEST_F(BoardKeysTest, AnArrowHeldDownMovesTheCursorOn) {
    for (const bool marked : {true, false}) {
        focusCell(1);
        test::HoldKey(Qt::Key_Right, Qt::NoModifier, 4, marked);  // the press and four repeats
        EXPECT_TRUE(onCell(51));
    }
}

// A dialog of the game: Enter presses its default button from anywhere in
// it, and the button with the keyboard; a key held down presses once, while
// a letter held in a text box types on.
TEST(HeldKeysInADialog, PressItsButtonsOnce) {
    HeldKeysActOnce heldKeys;
    QDialog dialog;
    auto* text = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    auto* other = new QPushButton("other", &dialog);
    text->setGeometry(0, 0, 100, 20);
    ok->setGeometry(0, 30, 50, 20);
    other->setGeometry(60, 30, 50, 20);
    ok->setDefault(true);
    std::vector<std::string> pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed.push_back("OK"); });
    QObject::connect(other, &QPushButton::clicked, [&] { pressed.push_back("other"); });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    struct Case {
        const char* what;
        QWidget* from;
        Qt::Key key;
        std::vector<std::string> pressed;
    };
    for (const bool marked : {true, false}) {
        for (const Case& c : {Case{"Enter in the text box", text, Qt::Key_Return, {"OK"}},
                              Case{"Enter on the default button", ok, Qt::Key_Return, {"OK"}},
                              Case{"Enter on another button", other, Qt::Key_Enter, {"other"}},
                              Case{"Space on a button", other, Qt::Key_Space, {"other"}}}) {
            pressed.clear();
            c.from->setFocus();
            test::HoldKey(c.key, Qt::NoModifier, 5, marked);
            EXPECT_EQ(pressed, c.pressed) << c.what << (marked ? "" : ", repeats unmarked");
        }
    }
    text->setFocus();
    test::HoldKey(Qt::Key_A, Qt::NoModifier, 2);
    test::HoldKey(Qt::Key_Space, Qt::NoModifier, 2);
    EXPECT_EQ(text->text(), "aaa   ") << "typed, a held key repeats as ever";
}

// The board's cells at the design size, 30 x 31 pixels each.
std::array<QRect, 101> DesignCells() {
    std::array<QRect, 101> places{};
    for (int k = 1; k <= 100; ++k) places[k] = QRect((krb::ColumnOf(k) - 1) * 30, (krb::RowOf(k) - 1) * 31, 30, 31);
    return places;
}

// What a screen reader hears of a cell: column, then row, the ball's colour
// in words, and whether it is selected; the blink, which hides the selected
// ball for a moment, changes nothing it hears.
TEST(CellAccessibility, NameAndSelection) {
    BoardView board;
    board.setCellPlaces(DesignCells());
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(&board);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->childCount(), 100);
    EXPECT_EQ(b->text(QAccessible::Name), "Поле");
    QAccessibleInterface* a = b->child(24);  // cell 25: column 3, row 5
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Cell);
    EXPECT_EQ(a->parent(), b);
    EXPECT_EQ(b->indexOfChild(a), 24);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: пусто");
    EXPECT_EQ(b->child(0)->text(QAccessible::Name), "Клетка 1, 1: пусто");
    EXPECT_EQ(b->child(99)->text(QAccessible::Name), "Клетка 10, 10: пусто");
    struct Case { int code; const char* name; };
    for (const Case& c : {Case{1, "Клетка 3, 5: красный шар"}, Case{2, "Клетка 3, 5: зелёный шар"},
                          Case{3, "Клетка 3, 5: синий шар"}, Case{4, "Клетка 3, 5: коричневый шар"},
                          Case{5, "Клетка 3, 5: сиреневый шар"}}) {
        board.setCode(25, c.code);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_FALSE(a->state().selected);
    EXPECT_TRUE(a->state().selectable);
    EXPECT_TRUE(a->state().focusable);

    board.setCode(25, 3);
    board.setSelectedBall(25, 3);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар, выбран");
    EXPECT_TRUE(a->state().selected);
    board.setCode(25, 0);  // the blink hides it
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар, выбран");
    // Each cell holds its own: another cell's selection leaves it alone.
    board.setCodeAndSelection(1, 2, 2);
    EXPECT_TRUE(b->child(0)->state().selected);
    EXPECT_EQ(b->child(0)->text(QAccessible::Name), "Клетка 1, 1: зелёный шар, выбран");
    EXPECT_TRUE(a->state().selected);
    board.setCodeAndSelection(1, 0, 0);
    board.setSelectedBall(25, 0);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: пусто") << "let go while hidden: the cell is empty";
    board.setCode(25, 3);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар");
    EXPECT_FALSE(a->state().selected);
    for (int k = 0; k < 100; ++k) EXPECT_FALSE(b->child(k)->state().selected) << k;
    EXPECT_EQ(b->child(100), nullptr);
    EXPECT_EQ(b->child(-1), nullptr);
}

// The keyboard's cursor is what a screen reader reads as having the
// keyboard: one cell, never the board itself; and each cell lies where it is
// painted.
TEST(CellAccessibility, TheCursorsCellHasTheKeyboard) {
    QWidget window;
    auto* board = new BoardView(&window);
    board->setCellPlaces(DesignCells());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(board);
    window.setFocus();
    board->setCursor(7);
    EXPECT_FALSE(b->child(6)->state().focused) << "not before the board has the keyboard";
    EXPECT_EQ(b->focusChild(), nullptr);
    board->setFocus();
    EXPECT_TRUE(b->child(6)->state().focused);
    EXPECT_FALSE(b->state().focused) << "the cell, not the board, reads as having the keyboard";
    EXPECT_EQ(b->focusChild(), b->child(6));
    board->setCursor(8);
    EXPECT_FALSE(b->child(6)->state().focused);
    EXPECT_TRUE(b->child(7)->state().focused);
    int focused = 0;
    for (int k = 0; k < 100; ++k) focused += b->child(k)->state().focused;
    EXPECT_EQ(focused, 1);
    // A cell is found at its place on the screen.
    const QRect r = b->child(42)->rect();
    EXPECT_EQ(r, QRect(board->mapToGlobal(board->cellRect(43).topLeft()), QSize(30, 31)));
    EXPECT_EQ(b->childAt(r.center().x(), r.center().y()), b->child(42));
}

// The press action of a cell acts as a click on it.
TEST(CellAccessibility, PressActsAsAClick) {
    BoardView board;
    board.setCellPlaces(DesignCells());
    std::vector<int> clicked;
    QObject::connect(&board, &BoardView::clicked, [&](int k) { clicked.push_back(k); });
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&board)->child(56);
    QAccessibleActionInterface* actions = cell->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked, std::vector<int>{57});
}

// The cursor: drawn on the cell's edge and corners, which are ground on
// every ball's picture, so it shows on an empty cell and on every colour and
// never covers the ball.
TEST(CellCursor, ShowsOnlyWithTheKeyboardAndLeavesTheBallWhole) {
    for (const qreal dpr : {1.0, 2.0}) {
        for (int code = 0; code <= 5; ++code) {
            SCOPED_TRACE(code);
            QWidget window;
            auto* board = new BoardView(&window);
            board->setCellPlaces(DesignCells());  // the cells at the design size: the tightest fit
            board->setCode(12, code);
            board->setCursor(12);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            const QRect cell = board->cellRect(12);
            QPixmap plainShot(cell.size() * dpr), cursorShot(cell.size() * dpr);
            plainShot.setDevicePixelRatio(dpr);
            cursorShot.setDevicePixelRatio(dpr);
            window.setFocus();
            board->render(&plainShot, QPoint(), QRegion(cell));
            board->setFocus();
            board->render(&cursorShot, QPoint(), QRegion(cell));
            const QImage plain = plainShot.toImage(), cursor = cursorShot.toImage();
            int changed = 0, coveredBall = 0;
            for (int y = 0; y < plain.height(); ++y) {
                for (int x = 0; x < plain.width(); ++x) {
                    if (plain.pixel(x, y) == cursor.pixel(x, y)) continue;
                    ++changed;
                    const QColor was = plain.pixelColor(x, y);
                    const int off = std::abs(was.red() - 212) + std::abs(was.green() - 208) + std::abs(was.blue() - 200);
                    // Ground or the grid's edge lines: nothing else may be covered.
                    const int band = static_cast<int>(dpr);  // the edge lines, a pixel wide
                    const bool edge = x < band || y < band || x >= plain.width() - band || y >= plain.height() - band;
                    if (off > 12 && !edge) ++coveredBall;
                }
            }
            EXPECT_GT(changed, 2 * (plain.width() + plain.height())) << "a clear frame, dpr " << dpr;
            EXPECT_EQ(coveredBall, 0) << "dpr " << dpr;
        }
    }
}

}  // namespace
}  // namespace krb::ui
