/*
 * Drives real dialogs through their modal loops. A prompt call blocks until its box closes, so
 * each test arms WhenModal first and then makes the call; the armed callback runs inside that
 * loop, reads the box and closes it. What it saw lands in locals captured by reference, compared
 * once the call has returned. The edge test works differently: it shows a dialog without blocking
 * and reads the pixels of a grabbed image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>

#include "widgets/game_dialog.h"
#include "widgets/qt_prompts.h"

namespace krb::widgets {
namespace {

// Runs `answer` on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
    // No parent owns the timer, since it must outlive this function; its own callback releases it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, so that a further tick cannot answer twice. The
            // deletion is deferred because this lambda, with its copy of `answer`, belongs to the
            // timer's connection and is still running.
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(5);
}

// The match is exact, so a Latin "OK" does not find a button labelled with the Cyrillic "ОК".
// Gives null when no button matches.
QPushButton* ButtonTitled(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(QtPrompts, MessageShowsTextTitleAndIcon) {
    struct Case { Icon icon; QMessageBox::Icon shown; };
    for (const Case& c : {Case{Icon::Critical, QMessageBox::Critical},
                          Case{Icon::Warning, QMessageBox::Warning},
                          Case{Icon::Information, QMessageBox::Information}}) {
        QString text, title;
        // None of the cases expects NoIcon, so a callback that never got as far as reading the
        // icon fails the comparison below.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            ASSERT_NE(ButtonTitled(box, "ОК"), nullptr);
            // The click ends the modal loop and lets message() return, so everything wanted from
            // the box is read before it.
            ButtonTitled(box, "ОК")->click();
        });
        QtPrompts prompts;
        prompts.message("Файл сохраненной игры испорчен!", "Ошибка", c.icon);
        EXPECT_EQ(text, "Файл сохраненной игры испорчен!");
        EXPECT_EQ(title, "Ошибка");
        EXPECT_EQ(icon, c.shown);
    }
}

TEST(QtPrompts, YesNoAnswers) {
    // A null `press` stands for the Escape key, which has to give the same false as "Нет".
    struct Case { const char* press; bool answer; };
    for (const Case& c : {Case{"Да", true}, Case{"Нет", false}, Case{nullptr, false}}) {
        WhenModal([&](QWidget* box) {
            EXPECT_EQ(qobject_cast<QMessageBox*>(box)->icon(), QMessageBox::NoIcon) << "a plain question";
            if (c.press == nullptr) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            QPushButton* b = ButtonTitled(box, QString::fromUtf8(c.press));
            ASSERT_NE(b, nullptr) << c.press;
            b->click();
        });
        QtPrompts prompts;
        EXPECT_EQ(prompts.askYesNo("Такой файл существует, заменить?", "Сохранение"), c.answer)
            << (c.press ? c.press : "Esc");
    }
}

TEST(QtPrompts, InputGivesTheTypedTextOrNothing) {
    struct Case { const char* typed; bool ok; std::string result; };
    // An accepted empty field and a cancelled "abc" both come back as "", so the result alone does
    // not tell the two apart.
    for (const Case& c : {Case{"Партия 1", true, "Партия 1"}, Case{"abc", false, ""}, Case{"", true, ""}}) {
        // Starts as "unset" so that the final check for "" passes only if the field was really
        // read.
        QString label, title, preset = "unset";
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            label = dialog->labelText();
            title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            preset = edit->text();
            // insert() adds at the cursor where setText() would replace everything, so a preset
            // text would also turn up in the result.
            edit->insert(QString::fromUtf8(c.typed));  // as typed
            // Of a fixed size, wide enough for its whole title.
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
            // The title is measured in bold, with a quarter more and 100 pixels to spare: a title
            // 120 pixels wide gives 120 * 5 / 4 + 100 = 250, so the dialog must be at least 251
            // wide.
            QFont bold = dialog->font();
            bold.setBold(true);
            EXPECT_GT(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) * 5 / 4 + 100);
            ButtonTitled(dialog, c.ok ? "ОК" : "Отмена")->click();
        });
        QtPrompts prompts;
        EXPECT_EQ(prompts.input("Введите имя файла", "Сохранение"), c.result) << c.typed;
        EXPECT_EQ(label, "Введите имя файла");
        EXPECT_EQ(title, "Сохранение");
        EXPECT_EQ(preset, "") << "no preset text";
    }
}

// A box over a dialog of the game belongs to that dialog, which belongs to
// the main window: the box stays above both and keeps the keyboard.
TEST(QtPrompts, ABoxBelongsToTheWindowInFront) {
    QWidget game;
    // A widget has no window handle until its native window exists. Without this show(),
    // game.windowHandle() would be null and would equal an `owner` that is null too.
    game.show();
    QtPrompts prompts(&game);
    QWindow* owner = nullptr;
    QString okText;
    WhenModal([&](QWidget* box) {
        owner = box->windowHandle()->transientParent();
        if (auto* b = box->findChild<QPushButton*>()) okText = b->text();
        qobject_cast<QDialog*>(box)->accept();
    });
    prompts.message("Игра удачно сохранена!", "Игра сохранена!", Icon::Information);
    EXPECT_EQ(owner, game.windowHandle());
    EXPECT_EQ(okText, "ОК") << "Cyrillic, as every ОК of the game";

    QDialog dialog;
    MakeDialogOf(dialog, &game);
    dialog.show();
    // `owner` still holds the main window's handle here, so the last check passes only if this
    // second box names the dialog. The same `prompts` object serves both calls, which means the
    // owner has to follow the window in front at the time of the call.
    WhenModal([&](QWidget* box) {
        owner = box->windowHandle()->transientParent();
        qobject_cast<QDialog*>(box)->accept();
    });
    prompts.message("Введите имя!", "Ввод имени", Icon::Warning);
    EXPECT_EQ(owner, dialog.windowHandle());
}

}  // namespace
}  // namespace krb::widgets

namespace krb::widgets {
namespace {

// The line round a dialog where the window system draws no frame (a Wayland
// compositor): the outermost pixels of every side are the line's colour, at
// least 3 : 1 against the game's ground, and the inside is the dialog's own.
TEST(DialogEdge, EverySideOfTheDialogIsLinedInADarkColour) {
    // Relative luminance, 0 for black to 1 for white: each sRGB channel is made linear before it
    // is weighted.
    const auto luminance = [](QColor c) {
        auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const QColor ground(212, 208, 200);
    // The ground's luminance is about 0.633, so the line's may be at most about 0.683 / 3 - 0.05,
    // or 0.178.
    EXPECT_GE((luminance(ground) + 0.05) / (luminance(EdgeColour()) + 0.05), 3.0);
    // The pass without the line is the control: the same pixels show the ground there, so the
    // colour found in the other pass comes from DrawEdge.
    for (const bool lined : {false, true}) {
        QInputDialog box;
        QPalette palette = box.palette();
        // A fixed ground keeps the expected pixels independent of the desktop's theme.
        palette.setColor(QPalette::Window, ground);
        box.setPalette(palette);
        box.setLabelText("Введите имя файла");
        if (lined) DrawEdge(box);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QImage shot = box.grab().toImage();
        const int w = shot.width(), h = shot.height();
        // The middle of each side and two opposite corners, counted in the image's own pixels; the
        // last column is w - 1.
        const QPoint sides[] = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}, {0, 0}, {w - 1, h - 1}};
        for (const QPoint& at : sides) {
            const QColor seen = shot.pixelColor(at);
            if (lined)
                EXPECT_EQ(seen, EdgeColour()) << at.x() << ", " << at.y();
            else
                EXPECT_EQ(seen, ground) << "without the line, " << at.x() << ", " << at.y();
        }
        EXPECT_EQ(shot.pixelColor(2, h / 2), ground) << "the line is one pixel wide";
    }
}

}  // namespace
}  // namespace krb::widgets
