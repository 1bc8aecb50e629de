#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "record_window.h"
#include "your_name.h"

// The offscreen screen has 96 dots per inch: 15 twips a pixel.

namespace krb {
namespace {

struct Place {
    const char* name;
    QRect px;  // in the parent's pixels
};

void ExpectFixedCentred(const QWidget& w, QSize size) {
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.minimumSize(), size);
    EXPECT_EQ(w.maximumSize(), size);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((w.geometry().center() - screen.center()).manhattanLength(), 1);
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
}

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
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "kept out of the task bar";

    ExpectPlaces<QFrame>(w, {{"Frame1", QRect(8, 0, 369, 129)}});
    // Inside the frame.
    ExpectPlaces<QLabel>(w, {{"YourScore", QRect(120, 16, 233, 17)}, {"Label2", QRect(8, 40, 337, 17)}});
    ExpectPlaces<QLineEdit>(w, {{"Text1", QRect(8, 64, 353, 19)}});
    ExpectPlaces<QPushButton>(w, {{"Ok", QRect(96, 96, 185, 25)}});
    EXPECT_EQ(w.label1()->pos(), QPoint(8, 16));
    EXPECT_EQ(w.label1()->size(), w.label1()->sizeHint()) << "sized to its text";

    EXPECT_EQ(w.label1()->text(), QString("Вы заработали:"));
    EXPECT_EQ(w.label2()->text(), QString("Представьтесь, пожалуйста (имя небольше 20 знаков):"));
    EXPECT_EQ(w.ok()->text(), QString("ОК"));
    EXPECT_EQ(w.text1()->text(), QString());
    EXPECT_EQ(w.text1()->maxLength(), 20);
    for (const QWidget* c : {static_cast<QWidget*>(w.label1()), static_cast<QWidget*>(w.yourScore()),
                             static_cast<QWidget*>(w.text1())})
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 9.75) << c->objectName().toStdString();
    EXPECT_LE(w.label2()->font().pointSizeF(), 8) << "the window's own small font";
    EXPECT_LE(w.label2()->sizeHint().width(), w.label2()->width()) << "the request is not cut off";
    w.load("123456");
    EXPECT_LE(w.label1()->geometry().right(), w.yourScore()->x()) << "the score stands clear of its label";
    EXPECT_LE(w.yourScore()->sizeHint().width(), w.yourScore()->width());

    w.load("<b>12</b>");
    EXPECT_EQ(w.yourScore()->text(), QString("<b>12</b>"));
    EXPECT_EQ(w.yourScore()->textFormat(), Qt::PlainText);
}

TEST(RecordWindow, LayoutAndTexts) {
    Record w;
    EXPECT_EQ(w.objectName(), QString("Record"));
    EXPECT_EQ(w.windowTitle(), QString("Таблица рекордов"));
    ExpectFixedCentred(w, QSize(295, 230));
    ExpectPlaces<QFrame>(w, {{"Frame1", QRect(8, 8, 281, 185)}});
    ExpectPlaces<QPushButton>(w, {{"Ok", QRect(48, 200, 201, 25)}});
    EXPECT_EQ(w.ok()->text(), QString("ОК"));

    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int top = 16 * (i + 1);
        EXPECT_EQ(w.Number(i)->objectName(), "Number" + QString::number(i));
        EXPECT_EQ(w.NameOf(i)->objectName(), "NameOf" + QString::number(i));
        EXPECT_EQ(w.ScoreOf(i)->objectName(), "ScoreOf" + QString::number(i));
        EXPECT_EQ(w.Number(i)->text(), i < 9 ? QString::number(i + 1) + "." : QString(" 10."));
        EXPECT_EQ(w.Number(i)->geometry(), i < 9 ? QRect(8, top, 17, 17) : QRect(0, top, 25, 17));
        EXPECT_EQ(w.NameOf(i)->geometry(), QRect(24, top, 169, 17));
        EXPECT_EQ(w.ScoreOf(i)->geometry(), QRect(200, top, 73, 17));
        EXPECT_EQ(w.NameOf(i)->text(), QString());
        EXPECT_EQ(w.ScoreOf(i)->text(), QString("0"));
        for (const QLabel* l : {w.Number(i), w.NameOf(i), w.ScoreOf(i)}) {
            EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 9.75);
            EXPECT_EQ(l->parentWidget()->objectName(), QString("Frame1"));
        }
    }
    EXPECT_FALSE(w.Number(9)->autoFillBackground()) << "transparent";

    // A name is shown as typed, never as markup.
    RecordTable table;
    table[0] = RecordRow{"<i>Вася</i>", "5"};
    w.setRows(table);
    EXPECT_EQ(w.NameOf(0)->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.rows(), table);
}

}  // namespace
}  // namespace krb
