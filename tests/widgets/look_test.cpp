// The game's look under whatever the desktop sets: every window of the game
// built after a dark theme's palette and an 18-point desktop font have been
// set, as a desktop's platform theme sets them. The whole program takes the
// game's look here, so these tests have a binary of their own.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "records/records_window.h"
#include "records/your_name.h"
#include "saves/files.h"
#include "tests/support/test_mid_end.h"
#include "ui/about_pr.h"
#include "session/game_session.h"
#include "ui/game_window.h"
#include "widgets/look.h"

namespace krb::widgets {
namespace {

class Silent : public Prompts {
public:
    void message(const std::string&, const std::string&, Icon) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    std::string input(const std::string&, const std::string&) override { return {}; }
};

// The relative luminance and the contrast ratio of WCAG 2.
double Luminance(const QColor& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark theme's palette: white text on dark grey, as qt6ct's "darker".
QPalette DarkTheme() {
    QPalette dark;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(g, QPalette::Window, QColor(66, 66, 69));
        dark.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? QColor(128, 128, 128) : Qt::white);
        dark.setColor(g, QPalette::Base, QColor(48, 47, 46));
        dark.setColor(g, QPalette::Text, Qt::white);
        dark.setColor(g, QPalette::Button, QColor(61, 61, 61));
        dark.setColor(g, QPalette::ButtonText, Qt::white);
        dark.setColor(g, QPalette::Highlight, QColor(18, 96, 138));
        dark.setColor(g, QPalette::HighlightedText, QColor(249, 249, 249));
        dark.setColor(g, QPalette::PlaceholderText, QColor(255, 255, 255, 128));
        dark.setColor(g, QPalette::ToolTipBase, QColor(63, 63, 54));
        dark.setColor(g, QPalette::ToolTipText, Qt::white);
    }
    return dark;
}

// Every window of the game, built on the desktop as it is.
struct GameWindows {
    QTemporaryDir dir;
    Silent prompts;
    session::GameSession session;
    krb::test::TestMidEnd midEnd;
    std::unique_ptr<ui::GameWindow> game;
    std::vector<std::unique_ptr<QWidget>> dialogs;

    GameWindows() {
        game = std::make_unique<ui::GameWindow>(session, prompts, dir.path(), ui::ScreenInfo{640, 480, 96, {}});
        dialogs.emplace_back(new krb::saves::Files(prompts, game.get(), dir.path()));
        dialogs.emplace_back(new krb::records::RecordsWindow(game.get()));
        dialogs.emplace_back(new krb::records::YourName(game.get()));
        dialogs.emplace_back(new ui::AboutPr(midEnd, midEnd.mainWindow.get()));
    }
    std::vector<QWidget*> all() {
        std::vector<QWidget*> windows{game.get()};
        for (auto& d : dialogs) windows.push_back(d.get());
        return windows;
    }
};

class GameLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // What the desktop's theme set before the game's look: a dark
        // palette and a large font.
        QApplication::setPalette(DarkTheme());
        QFont large(QStringLiteral("DejaVu Sans"));
        large.setPointSizeF(18);
        QApplication::setFont(large);
        ApplyGameLook(*qApp);
    }
};

// Every text of every window against what it is drawn on, in every state:
// the windows' and the labels' text on the ground, the buttons' on theirs,
// the lists' and the input lines' on their paper and when chosen.
TEST_F(GameLook, EveryTextStandsOutFromItsGroundUnderADarkTheme) {
    GameWindows windows;
    for (QWidget* window : windows.all()) {
        std::vector<QWidget*> widgets{window};
        for (QWidget* w : window->findChildren<QWidget*>()) widgets.push_back(w);
        for (QWidget* w : widgets) {
            const QPalette& p = w->palette();
            const std::string name = (window->objectName() + "/" + w->objectName() + " (" +
                                      w->metaObject()->className() + ")")
                                         .toStdString();
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                struct Pair {
                    QPalette::ColorRole text, ground;
                };
                std::vector<Pair> pairs{{w->foregroundRole(), w->backgroundRole()},
                                        {QPalette::WindowText, QPalette::Window},
                                        {QPalette::ButtonText, QPalette::Button},
                                        {QPalette::ToolTipText, QPalette::ToolTipBase}};
                if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) ||
                    qobject_cast<QComboBox*>(w)) {
                    pairs.push_back({QPalette::Text, QPalette::Base});
                    pairs.push_back({QPalette::PlaceholderText, QPalette::Base});
                    pairs.push_back({QPalette::HighlightedText, QPalette::Highlight});
                }
                for (const Pair& pair : pairs) {
                    const double ratio = Contrast(p.color(g, pair.text), p.color(g, pair.ground));
                    EXPECT_GE(ratio, 4.5) << name << " group " << g << ": role " << pair.text << " on "
                                          << pair.ground;
                }
            }
            // The game's own light ground, not the theme's dark one.
            EXPECT_EQ(p.color(QPalette::Window), GroundColour()) << name;
        }
    }
}

// The room a button's style leaves for its caption.
QRect CaptionRoom(const QPushButton& b) {
    QStyleOptionButton option;
    option.initFrom(&b);
    if (b.isDefault() || b.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    return b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
}

// At the desktop's 18 points, every caption stays whole in its control, as
// the windows keep the places and sizes of their design.
TEST_F(GameLook, EveryCaptionFitsItsControlAtALargeDesktopFont) {
    GameWindows windows;
    int buttons = 0;
    for (QWidget* window : windows.all()) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            ++buttons;
            const QFontMetrics m(b->font());
            const QRect room = CaptionRoom(*b);
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const std::string name = (window->objectName() + "/" + b->text()).toStdString();
            EXPECT_LE(m.horizontalAdvance(b->text()) + icon, room.width()) << name;
            EXPECT_LE(m.height(), room.height()) << name;
        }
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->wordWrap() || l->text().isEmpty()) continue;
            const QFontMetrics m(l->font());
            const std::string name = (window->objectName() + "/" + l->text()).toStdString();
            EXPECT_LE(m.horizontalAdvance(l->text()) + std::max(0, l->indent()), l->contentsRect().width()) << name;
            EXPECT_LE(m.height(), l->contentsRect().height()) << name;
        }
        for (QComboBox* c : window->findChildren<QComboBox*>()) {
            QStyleOptionComboBox option;
            option.initFrom(c);
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
            EXPECT_LE(QFontMetrics(c->font()).height(), field.height()) << window->objectName().toStdString();
        }
    }
    EXPECT_GE(buttons, 11) << "the main window's seven, ОК and Отмена, and the dialogs' ОК";
}

// The buttons of one size and state show one panel, drawn once and kept:
// a button drawn with the panel another left looks as one drawn afresh,
// and a button of colours of its own never takes the others' panel.
TEST_F(GameLook, ButtonsShareTheirPanelOnlyWithButtonsThatLookAlike) {
    QWidget window;
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(new QPushButton(QStringLiteral("Новая игра"), &window));
        buttons.back()->setGeometry(0, 30 * i, 200, 28);
    }
    QPushButton& first = *buttons[0];
    QPushButton& second = *buttons[1];
    QPushButton& own = *buttons[2];
    QPalette red = own.palette();
    red.setColor(QPalette::Button, QColor(200, 30, 30));
    own.setPalette(red);

    auto drawnAfresh = [](QPushButton& b) {
        QPixmapCache::clear();
        return b.grab().toImage();
    };
    const QImage alike = drawnAfresh(second);
    const QImage ownAfresh = drawnAfresh(own);
    ASSERT_NE(alike, ownAfresh) << "the button of its own colours looks its own";

    QPixmapCache::clear();
    first.grab();
    EXPECT_EQ(second.grab().toImage(), alike) << "with the panel the first button left";
    EXPECT_EQ(own.grab().toImage(), ownAfresh) << "with a panel of its own colours";
}

}  // namespace
}  // namespace krb::widgets
