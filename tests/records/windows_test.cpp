/*
 * Builds the name prompt and the records table window on the offscreen platform and compares what
 * their widgets report with expected geometry, texts, flags, focus and signals. Child widgets are
 * reached by object name, so those names are part of what the tests hold the windows to. The
 * layout tests read a window that has not been shown, while the keyboard tests show it first and
 * wait until it is exposed. Table contents go in through setRows() and are checked both in the
 * labels and through rows(). The spoken form of the table is checked as a plain string, then once
 * as the window's accessible description.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "tests/support/found.h"
#include "records/records_window.h"
#include "records/your_name.h"

// The offscreen screen has 96 dots per inch: 15 twips a pixel.

namespace krb::records {
namespace {

using test::Control;

// One expected child: the object name to search for and the rectangle its geometry() must equal.
struct Place {
    const char* name;
    QRect px;  // in the parent's pixels
};

// Equal minimum and maximum sizes are what make a window impossible to resize, so all three sizes
// are compared.
void ExpectFixedCentred(const QWidget& w, QSize size) {
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.minimumSize(), size);
    EXPECT_EQ(w.maximumSize(), size);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so a centred window may miss the screen's centre by
    // one; the Manhattan length allows one pixel over both axes together.
    EXPECT_LE((w.geometry().center() - screen.center()).manhattanLength(), 1);
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // The mask joins four hints, and any one of them being set fails the check.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
}

// W appears in no parameter, so a caller has to name it, as in ExpectPlaces<QFrame>. The search
// goes down through all descendants, but geometry() is relative to the direct parent. A missing
// widget ends this helper, not the test that called it.
template <class W>
void ExpectPlaces(const QWidget& window, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        const W* w = window.findChild<W*>(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.px) << p.name;
    }
}

TEST(YourNameWindow, LayoutAndTexts) {
    YourName w;
    EXPECT_EQ(w.objectName(), QString("YourName"));
    EXPECT_EQ(w.windowTitle(), QString("Представьтесь"));
    ExpectFixedCentred(w, QSize(384, 133));
    // The mask strips the hint bits, leaving the window type alone to be compared with Qt::Dialog.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Dialog) << "a dialog, kept out of the task bar";

    ExpectPlaces<QFrame>(w, {{"Frame1", QRect(8, 0, 369, 129)}});
    // Inside the frame.
    ExpectPlaces<QLabel>(w, {{"YourScore", QRect(120, 16, 233, 17)}, {"Label2", QRect(8, 40, 337, 17)}});
    ExpectPlaces<QLineEdit>(w, {{"Text1", QRect(8, 64, 353, 19)}});
    ExpectPlaces<QPushButton>(w, {{"Ok", QRect(96, 96, 185, 25)}});
    // Label1 is looked up apart from the table of places because its size follows its font, so no
    // rectangle can be written down for it.
    auto* Label1 = Control<QLabel>(&w, "Label1");
    auto* YourScore = Control<QLabel>(&w, "YourScore");
    auto* Label2 = Control<QLabel>(&w, "Label2");
    auto* Text1 = Control<QLineEdit>(&w, "Text1");
    EXPECT_EQ(Label1->parentWidget()->objectName(), QString("Frame1"));
    EXPECT_EQ(Label1->pos(), QPoint(8, 16));
    EXPECT_EQ(Label1->size(), Label1->sizeHint()) << "sized to its text";

    EXPECT_EQ(Label1->text(), QString("Вы заработали:"));
    EXPECT_EQ(Label2->text(), QString("Представьтесь, пожалуйста (имя небольше 20 знаков):"));
    EXPECT_EQ(Control<QPushButton>(&w, "Ok")->text(), QString("ОК"));
    EXPECT_EQ(Text1->text(), QString());
    EXPECT_EQ(Text1->maxLength(), 20);
    for (const QWidget* c : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(YourScore),
                             static_cast<QWidget*>(Text1)})
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 9.75) << c->objectName().toStdString();
    EXPECT_LE(Label2->font().pointSizeF(), 8) << "the window's own small font";
    EXPECT_LE(Label2->sizeHint().width(), Label2->width()) << "the request is not cut off";
    // The score has to be loaded before the widths are compared. Label1 starts at x 8 and
    // YourScore at x 120, and right() is x + width - 1, so Label1 may be at most 113 pixels wide.
    w.load("123456");
    EXPECT_LE(Label1->geometry().right(), YourScore->x()) << "the score stands clear of its label";
    EXPECT_LE(YourScore->sizeHint().width(), YourScore->width());

    // QLabel::text() returns the tags whatever the format is, so it is the textFormat() check that
    // shows they are not taken as markup.
    w.load("<b>12</b>");
    EXPECT_EQ(YourScore->text(), QString("<b>12</b>"));
    EXPECT_EQ(YourScore->textFormat(), Qt::PlainText);
}

TEST(RecordWindow, LayoutAndTexts) {
    RecordsWindow w;
    EXPECT_EQ(w.objectName(), QString("Record"));
    EXPECT_EQ(w.windowTitle(), QString("Таблица рекордов"));
    ExpectFixedCentred(w, QSize(295, 230));
    ExpectPlaces<QFrame>(w, {{"Frame1", QRect(8, 8, 281, 185)}});
    ExpectPlaces<QPushButton>(w, {{"Ok", QRect(48, 200, 201, 25)}});
    EXPECT_EQ(Control<QPushButton>(&w, "Ok")->text(), QString("ОК"));

    // Rows step by 16 pixels from 16 to 160 and are 17 high, so neighbours share one pixel line.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int top = 16 * (i + 1);
        const QLabel* Number = Control<QLabel>(&w, "Number" + QString::number(i));
        const QLabel* NameOf = Control<QLabel>(&w, "NameOf" + QString::number(i));
        const QLabel* ScoreOf = Control<QLabel>(&w, "ScoreOf" + QString::number(i));
        // The tenth number needs a wider box. It starts at 0 instead of 8 and is 25 wide instead
        // of 17, so its right edge stays in line: 8 + 17 = 0 + 25.
        EXPECT_EQ(Number->text(), i < 9 ? QString::number(i + 1) + "." : QString(" 10."));
        EXPECT_EQ(Number->geometry(), i < 9 ? QRect(8, top, 17, 17) : QRect(0, top, 25, 17));
        EXPECT_EQ(NameOf->geometry(), QRect(24, top, 169, 17));
        EXPECT_EQ(ScoreOf->geometry(), QRect(200, top, 73, 17));
        EXPECT_EQ(NameOf->text(), QString());
        EXPECT_EQ(ScoreOf->text(), QString("0"));
        for (const QLabel* l : {Number, NameOf, ScoreOf}) {
            EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 9.75);
            EXPECT_EQ(l->parentWidget()->objectName(), QString("Frame1"));
        }
    }
    EXPECT_FALSE(Control<QLabel>(&w, "Number9")->autoFillBackground()) << "transparent";

    // A name is shown as typed, never as markup.
    RecordTable table;
    table[0] = RecordRow{"<i>Вася</i>", "5"};
    w.setRows(table);
    EXPECT_EQ(Control<QLabel>(&w, "NameOf0")->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.rows(), table);
}

// Both windows belong to the main window: the window system keeps them above
// it and hands them the keyboard, and they are modal for it, although the
// main window stays usable by nothing else meanwhile.
TEST(GameOverWindows, BelongToTheMainWindowAndKeepItsInput) {
    // Shown first because a top-level widget has no window handle until its native window is
    // created, and the transient parent is compared with that handle.
    QWidget game;
    game.show();
    YourName name(&game);
    RecordsWindow record(&game);
    for (QWidget* w : {static_cast<QWidget*>(&name), static_cast<QWidget*>(&record)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->parentWidget(), nullptr) << "not a child: disabling the main window leaves it usable";
        // Neither window has been shown, so construction alone must have created its native
        // window. The assertion also keeps the next check from using a null handle.
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), game.windowHandle());
        EXPECT_EQ(w->windowModality(), Qt::WindowModal);
        // A window with this attribute would count as a reason for Qt to keep the application
        // running after the main window closes.
        EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        game.setEnabled(false);
        EXPECT_TRUE(w->isEnabled());
        game.setEnabled(true);
    }
}

TEST(YourNameWindow, EnterPressesOkAndEscAndOutsideClosesAreRefused) {
    YourName w;
    QSignalSpy ok(&w, &YourName::okClicked);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Enter in the empty box presses OK: the flow then asks for a name.
    auto* Text1 = Control<QLineEdit>(&w, "Text1");
    // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them separately,
    // so both are tried.
    QTest::keyClick(Text1, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    QTest::keyClicks(Text1, "Vasya");
    QTest::keyClick(Text1, Qt::Key_Enter);
    EXPECT_EQ(ok.count(), 2);

    QTest::keyClick(Text1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc does not close the name window";
    // The event goes to the QWindow, the way a close request arrives from the window system, and
    // not through QWidget::close().
    QCloseEvent outside;
    QCoreApplication::sendEvent(w.windowHandle(), &outside);
    EXPECT_TRUE(w.isVisible()) << "nor does the window manager's close";
    EXPECT_EQ(ok.count(), 2);
}

TEST(RecordWindow, EnterSpaceAndEscPressOk) {
    // A new window for each key keeps the signal count at exactly one and the starting focus the
    // same.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        RecordsWindow w;
        QSignalSpy ok(&w, &RecordsWindow::okClicked);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(Control<QPushButton>(&w, "Ok")->hasFocus()) << "the keyboard starts on OK, and its focus shows";
        // Sent to whichever widget holds the focus, so the key takes the path a real key press
        // would.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(ok.count(), 1) << key;
    }
}

// The boxes are fixed; the fonts give way so a long name and a long score
// stay whole, while a short one keeps the full size.
TEST(RecordWindow, WideNamesAndLongScoresShowWhole) {
    RecordsWindow w;
    RecordTable table;
    table[0] = RecordRow{QString(20, QChar(0x416)), "1234567890123"};  // twenty Ж
    table[1] = RecordRow{"WWWWWWWWWWWWWWWWWWWW", "9999999999999"};
    table[2] = RecordRow{"Вася", "12"};
    w.setRows(table);
    for (int i = 0; i < 3; ++i) {
        const QString row = QString::number(i);
        for (const QLabel* l : {Control<QLabel>(&w, "NameOf" + row), Control<QLabel>(&w, "ScoreOf" + row)}) {
            SCOPED_TRACE(l->objectName().toStdString());
            // Text no wider than the contents rectangle is not cut off. The next check sets the
            // lower limit: shrinking may not go below 5 points.
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width());
            EXPECT_GE(l->font().pointSizeF(), 5.0);
        }
    }
    EXPECT_DOUBLE_EQ(Control<QLabel>(&w, "NameOf2")->font().pointSizeF(), 9.75);
    EXPECT_DOUBLE_EQ(Control<QLabel>(&w, "ScoreOf2")->font().pointSizeF(), 9.75);
    // The labels are made to fit through the font alone; the rows handed back are not shortened.
    EXPECT_EQ(w.rows(), table);
}

// The table as a screen reader hears it when the window opens: every filled
// row with its place, name and score, the empty rows once, and at the end of
// a game the player's own place first.
TEST(RecordSpoken, TheTableIsReadWhole) {
    // Fills the table from the top; rows beyond the given ones keep their default state.
    auto table = [](std::initializer_list<RecordRow> filled) {
        RecordTable t;
        int i = 0;
        for (const RecordRow& row : filled) t[i++] = row;
        return t;
    };
    // `own` counts from 0 while the spoken place counts from 1, so own 1 is read as place 2. An
    // own of -1 means no row of the player's: with gameOver the text says the score was left out,
    // without it nothing is said. The nine-row case covers the singular wording for one free
    // place, and the last case shows that a row with a score but no name counts as filled.
    const struct {
        const char* what;
        RecordTable rows;
        int own;
        bool gameOver;
        const char* spoken;
    } cases[] = {
        {"a fresh table", table({}), -1, false, "Все места свободны."},
        {"two rows, looking", table({{"Боря", "200"}, {"Вика", "50"}}), -1, false,
         "1. Боря, 200; 2. Вика, 50. Места с 3 по 10 свободны."},
        {"the player second", table({{"Боря", "200"}, {"Аня", "100"}, {"Вика", "50"}}), 1, true,
         "Ваше место: 2. 1. Боря, 200; 2. Аня, 100; 3. Вика, 50. Места с 4 по 10 свободны."},
        {"the score left out", table({{"Боря", "200"}}), -1, true,
         "Ваш счёт в таблицу не вошёл. 1. Боря, 200. Места с 2 по 10 свободны."},
        {"one empty row", table({{"a", "9"}, {"b", "8"}, {"c", "7"}, {"d", "6"}, {"e", "5"}, {"f", "4"}, {"g", "3"},
                                  {"h", "2"}, {"i", "1"}}),
         -1, false, "1. a, 9; 2. b, 8; 3. c, 7; 4. d, 6; 5. e, 5; 6. f, 4; 7. g, 3; 8. h, 2; 9. i, 1. Место 10 свободно."},
        {"a score without a name", table({{"", "30"}}), 0, true,
         "Ваше место: 1. 1. нет имени, 30. Места с 2 по 10 свободны."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordsWindow::Spoken(c.rows, c.own, c.gameOver).toStdString(), c.spoken) << c.what;
}

TEST(RecordSpoken, TheWindowCarriesItAsItsDescription) {
    RecordsWindow record;
    RecordTable t;
    t[0] = {"Боря", "200"};
    record.setRows(t, 0, true);
    EXPECT_EQ(record.accessibleDescription(), RecordsWindow::Spoken(t, 0, true));
}

}  // namespace
}  // namespace krb::records
