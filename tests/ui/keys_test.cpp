#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/board_keys.h"
#include "ui/cell_widget.h"
#include "tests/ui/held_key.h"

// The board and the commands at the keyboard, on a stand-in main window that
// hands its unused keys to BoardKeys as the game's main window does.

namespace krb::ui {
namespace {

class KeysWindow : public QWidget {
public:
    KeysWindow() {
        for (const char* name : {"NewGame", "Saving", "Loading", "About", "ExitPr"}) {
            auto* b = new QPushButton(name, this);
            b->setObjectName(name);
            b->setGeometry(400, 30 * int(buttons.size()), 100, 25);
            QObject::connect(b, &QPushButton::clicked, [this, name] { pressed.push_back(name); });
            buttons.push_back(b);
        }
        for (int k = 1; k <= 100; ++k) {
            cells[k] = new CellWidget(k, this);
            cells[k]->setGeometry(((k - 1) / 10) * 30, ((k - 1) % 10) * 31, 30, 31);
            QObject::connect(cells[k], &CellWidget::clicked, [this](int i) { clicked.push_back(i); });
        }
        keys = std::make_unique<BoardKeys>(
            cells, CommandButtons{buttons[0], buttons[1], buttons[2], buttons[3], buttons[4]});
        resize(520, 320);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!keys->keyPressed(*e, *this)) QWidget::keyPressEvent(e);
    }

    std::array<CellWidget*, 101> cells{};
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
    // The five buttons and the one cell of the cursor, then round again.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), window.cells[1]), 1);
    for (int k = 2; k <= 100; ++k) EXPECT_EQ(std::count(seen.begin(), seen.end(), window.cells[k]), 0) << k;
}

TEST_F(BoardKeysTest, ArrowsMoveTheCursorAndStopAtTheEdges) {
    window.cells[1]->setFocus();
    struct Step { Qt::Key key; int cell; };
    // Right is the next column (ten cell numbers on), Down the next row.
    const Step steps[] = {{Qt::Key_Left, 1}, {Qt::Key_Up, 1},    {Qt::Key_Right, 11}, {Qt::Key_Down, 12},
                          {Qt::Key_Down, 13}, {Qt::Key_Left, 3},  {Qt::Key_Up, 2}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focus(), window.cells[s.cell]) << s.key;
        EXPECT_EQ(window.cells[s.cell]->focusPolicy(), Qt::StrongFocus) << "the cursor's cell is on the Tab chain";
    }
    window.cells[100]->setFocus();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down}) {
        key(k);
        EXPECT_EQ(focus(), window.cells[100]) << "the far corner holds the cursor";
    }
    window.cells[91]->setFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(focus(), window.cells[91]);
    key(Qt::Key_Left);
    EXPECT_EQ(focus(), window.cells[81]);
    EXPECT_TRUE(window.clicked.empty()) << "moving the cursor clicks nothing";
}

TEST_F(BoardKeysTest, SpaceAndEnterActOnTheCursorsCellAsAClick) {
    window.cells[34]->setFocus();
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(window.cells[34], &held);
    EXPECT_EQ(window.clicked, (std::vector<int>{34, 34, 34})) << "a key held down acts once";
    EXPECT_TRUE(window.pressed.empty());
}

TEST_F(BoardKeysTest, AClickOnACellPutsTheCursorThere) {
    QTest::mouseClick(window.cells[57], Qt::LeftButton);
    EXPECT_EQ(focus(), window.cells[57]);
    EXPECT_EQ(window.cells[57]->focusPolicy(), Qt::StrongFocus) << "the cursor is there";
    EXPECT_EQ(window.clicked, std::vector<int>{57});
    key(Qt::Key_Right);
    EXPECT_EQ(focus(), window.cells[67]);
    // The cell left behind is off the Tab chain again.
    EXPECT_EQ(window.cells[57]->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(window.cells[67]->focusPolicy(), Qt::StrongFocus);
}

TEST_F(BoardKeysTest, TheCommandsKeysPressTheirButtonsFromAnywhere) {
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; const char* button; };
    const Case cases[] = {{Qt::Key_N, Qt::ControlModifier, "NewGame"}, {Qt::Key_S, Qt::ControlModifier, "Saving"},
                          {Qt::Key_O, Qt::ControlModifier, "Loading"}, {Qt::Key_F1, Qt::NoModifier, "About"},
                          {Qt::Key_Q, Qt::ControlModifier, "ExitPr"}};
    for (QWidget* from : {static_cast<QWidget*>(window.cells[5]), static_cast<QWidget*>(window.buttons[2])}) {
        for (const Case& c : cases) {
            window.pressed.clear();
            from->setFocus();
            key(c.key, c.mods);
            EXPECT_EQ(window.pressed, std::vector<std::string>{c.button}) << c.button;
        }
    }
    window.pressed.clear();
    window.cells[5]->setFocus();
    key(Qt::Key_N);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(window.pressed.empty()) << "only the commands' own keys";
    EXPECT_TRUE(window.clicked.empty());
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
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> pressed;
        std::vector<int> clicked;
    };
    const Case cases[] = {
        {"Enter on a button", window.buttons[0], Qt::Key_Return, Qt::NoModifier, {"NewGame"}, {}},
        {"keypad Enter on a button", window.buttons[2], Qt::Key_Enter, Qt::KeypadModifier, {"Loading"}, {}},
        {"Space on a button", window.buttons[0], Qt::Key_Space, Qt::NoModifier, {"NewGame"}, {}},
        {"Ctrl+N", window.cells[5], Qt::Key_N, Qt::ControlModifier, {"NewGame"}, {}},
        {"F1", window.buttons[1], Qt::Key_F1, Qt::NoModifier, {"About"}, {}},
        {"Space on a cell", window.cells[34], Qt::Key_Space, Qt::NoModifier, {}, {34}},
        {"Enter on a cell", window.cells[34], Qt::Key_Return, Qt::NoModifier, {}, {34}},
    };
    for (const bool marked : {true, false}) {
        for (const Case& c : cases) {
            window.pressed.clear();
            window.clicked.clear();
            c.from->setFocus();
            test::HoldKey(c.key, c.mods, 5, marked);
            EXPECT_EQ(window.pressed, c.pressed) << c.what << (marked ? "" : ", repeats unmarked");
            EXPECT_EQ(window.clicked, c.clicked) << c.what << (marked ? "" : ", repeats unmarked");
        }
    }
}

TEST_F(BoardKeysTest, AnArrowHeldDownMovesTheCursorOn) {
    for (const bool marked : {true, false}) {
        window.cells[1]->setFocus();
        test::HoldKey(Qt::Key_Right, Qt::NoModifier, 4, marked);  // the press and four repeats
        EXPECT_EQ(focus(), window.cells[51]);
        EXPECT_EQ(window.cells[51]->focusPolicy(), Qt::StrongFocus) << "the cursor is there";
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

// What a screen reader hears of a cell: column, then row, the ball's colour
// in words, and whether it is selected; the blink, which hides the selected
// ball for a moment, changes nothing it hears.
TEST(CellAccessibility, NameAndSelection) {
    CellWidget cell(25);  // column 3, row 5
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&cell);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: пусто");
    struct Case { int code; const char* name; };
    for (const Case& c : {Case{1, "Клетка 3, 5: красный шар"}, Case{2, "Клетка 3, 5: зелёный шар"},
                          Case{3, "Клетка 3, 5: синий шар"}, Case{4, "Клетка 3, 5: коричневый шар"},
                          Case{5, "Клетка 3, 5: сиреневый шар"}}) {
        cell.setCode(c.code);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_FALSE(a->state().selected);
    EXPECT_TRUE(a->state().selectable);
    EXPECT_TRUE(a->state().focusable);

    cell.setCode(3);
    cell.setSelectedBall(3);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар, выбран");
    EXPECT_TRUE(a->state().selected);
    cell.setCode(0);  // the blink hides it
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар, выбран");
    cell.setSelectedBall(0);
    cell.setCode(3);
    EXPECT_EQ(a->text(QAccessible::Name), "Клетка 3, 5: синий шар");
    EXPECT_FALSE(a->state().selected);
}

// The cursor: drawn on the cell's edge and corners, which are ground on
// every ball's picture, so it shows on an empty cell and on every colour and
// never covers the ball.
TEST(CellCursor, ShowsOnlyWithTheKeyboardAndLeavesTheBallWhole) {
    for (const qreal dpr : {1.0, 2.0}) {
        for (int code = 0; code <= 5; ++code) {
            SCOPED_TRACE(code);
            QWidget window;
            auto* cell = new CellWidget(1, &window);
            cell->setGeometry(0, 0, 30, 31);  // the cell at the design size: the tightest fit
            cell->setCode(code);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QPixmap plainShot(QSize(30, 31) * dpr), cursorShot(QSize(30, 31) * dpr);
            plainShot.setDevicePixelRatio(dpr);
            cursorShot.setDevicePixelRatio(dpr);
            window.setFocus();
            cell->render(&plainShot);
            cell->setFocus();
            cell->render(&cursorShot);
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
