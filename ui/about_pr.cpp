#include "ui/about_pr.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <utility>

#include "widgets/game_dialog.h"
#include "widgets/look.h"
#include "session/mid_end.h"
#include "ui/layout.h"
#include "widgets/twips.h"

namespace krb::ui {

namespace {

// The etched separator: a white line two pixels wide with a grey one drawn
// over its upper half, both at 1682 twips from the top.
struct Line {
    int x1, x2, y, width;
    QColor colour;
};
const Line kLine1[2] = {
    {120, 5669, 1682, 2, QColor(255, 255, 255)},
    {96, 5660, 1682, 1, QColor(128, 128, 128)},
};

QString TitleText() {
    return QStringLiteral("Программа ") + QStringLiteral("\"Кромбики\"") +
           QStringLiteral(". Главная задача этой игры: заработать  как можно больше очков. "
                          "Для этого, нужно удалять кромбики с поля. Удаляться они будут, только "
                          "при условии, что по вертикали, горизонтали или диагонали расположены "
                          "подряд более четырех кромбиков одинакового цвета.");
}

QString CreditText() { return QStringLiteral("Програмист: Команда Кромбиков"); }

}  // namespace

AboutPr::AboutPr(krb::session::MidEnd& game, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game),
      dpi_(widgets::LogicalDpi(owner)) {
    setObjectName(QStringLiteral("AboutPr"));
    setWindowTitle(QStringLiteral("О программе"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(widgets::WindowFont());
    setSizeGripEnabled(false);

    const widgets::Design layout = AboutDesignLayout();
    auto place = [&](QWidget* w, const char* name) { widgets::Place(*w, layout, name, dpi_); };

    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);

    auto* lblTitle = new QLabel(TitleText(), this);
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTitle->setPalette(black);
    place(lblTitle, "lblTitle");
    const int roomAbove = widgets::PixelsOf(layout, "lblDescription", dpi_).top() - lblTitle->y();
    // The title's box runs under the credit line, so the title must end
    // above it; how many lines it takes depends on the font the system has.
    lblTitle->setFont(widgets::FontFittingWrapped(font(), TitleText(), lblTitle->width(), roomAbove));

    auto* lblDescription = new QLabel(CreditText(), this);
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setPalette(black);
    place(lblDescription, "lblDescription");

    cmdOK_ = widgets::DefaultButton(*this, QStringLiteral("OK"), layout, "cmdOK", dpi_);
    // Shown in Latin letters, heard as the Russian word of the other
    // dialogs' buttons, not as an English one.
    cmdOK_->setAccessibleName(QStringLiteral("ОК"));
    connect(cmdOK_, &QPushButton::clicked, this, &AboutPr::cmdOKClick);

    QWidget* gameWindow = owner;
    widgets::SetUpDialog(*this, layout, dpi_, gameWindow, widgets::OutsideClose::Allowed);
    // Shown without being modal: the main window is hidden meanwhile, so
    // there is nothing to keep the keyboard from.
    setModal(false);
    // Not a child of the main window (that would hide and disable it with
    // the main window), yet it goes with it.
    if (gameWindow != nullptr) connect(gameWindow, &QObject::destroyed, this, [this] { delete this; });
}

void AboutPr::present() {
    presented_ = true;
    game_.suspend(krb::session::Away::Hidden, krb::session::Blink::Untouched);
    show();
    cmdOK_->setFocus();
}

void AboutPr::reject() { cmdOK_->click(); }

void AboutPr::cmdOKClick() {
    giveBackGameWindow();
    close();
}

void AboutPr::closeEvent(QCloseEvent* event) {
    // However the dialog goes, the main window comes back.
    giveBackGameWindow();
    event->accept();
}

void AboutPr::giveBackGameWindow() {
    // Once, whether the button or a close from outside comes first.
    if (std::exchange(presented_, false)) game_.resume();
}

void AboutPr::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const Line& line : kLine1) {
        const int x1 = widgets::TwipsToPixels(line.x1, dpi_);
        const int x2 = widgets::TwipsToPixels(line.x2, dpi_);
        const int y = widgets::TwipsToPixels(line.y, dpi_);
        p.fillRect(QRect(QPoint(x1, y), QPoint(x2, y + line.width - 1)), line.colour);
    }
}

}  // namespace krb::ui
