#include "widgets/qt_prompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "widgets/game_dialog.h"
#include "widgets/twips.h"

namespace krb::widgets {

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon BoxIcon(Icon icon) {
    switch (icon) {
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Information: return QMessageBox::Information;
        case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box of the game: it belongs to the window in front (the main window or
// the dialog the box answers), keeps the keyboard while it is up and opens
// in the middle of the screen.
void MakeGameBox(QDialog& box, QWidget* gameWindow) {
    MakeDialogOf(box, TopWindowOf(gameWindow));
    CentreOnScreenByFrame(box);
}

// The width a window needs for its whole title in the window manager's title
// bar: the text in a bold title font a little larger than the window's own,
// beside the window manager's icon and buttons.
int TitleRoom(const QWidget& window, double dpi) {
    QFont titleFont = window.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    constexpr double kTitleBarExtras = 2250;  // twips: 150 pixels at 96 DPI
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + TwipsToPixels(kTitleBarExtras, dpi);
}

// A message box at least as wide as its title needs.
void WidenForTitle(QMessageBox& box, double dpi) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(TitleRoom(box, dpi), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {}

void QtPrompts::message(const std::string& text, const std::string& title, Icon icon) {
    QMessageBox box(BoxIcon(icon), Utf8(title), Utf8(text), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    WidenForTitle(box, LogicalDpi(parent_.data()));
    MakeGameBox(box, parent_.data());
    box.exec();
}

bool QtPrompts::askYesNo(const std::string& text, const std::string& title) {
    // A plain question, with no icon.
    QMessageBox box(QMessageBox::NoIcon, Utf8(title), Utf8(text), QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box without an answer is a No: nothing is replaced.
    box.setEscapeButton(QMessageBox::No);
    WidenForTitle(box, LogicalDpi(parent_.data()));
    MakeGameBox(box, parent_.data());
    return box.exec() == QMessageBox::Yes;
}

std::string QtPrompts::input(const std::string& prompt, const std::string& title) {
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Utf8(title));
    dialog.setLabelText(Utf8(prompt));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("ОК"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    // Wide enough for its whole title, and of a fixed size.
    const double dpi = LogicalDpi(parent_.data());
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setAccessibleName(dialog.labelText());
        edit->setMinimumWidth(std::max(TwipsToPixels(4500.0, dpi), TitleRoom(dialog, dpi)));
    }
    if (dialog.layout() != nullptr) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    MakeGameBox(dialog, parent_.data());
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return dialog.textValue().toStdString();
}

}  // namespace krb::widgets
