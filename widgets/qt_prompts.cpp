#include "qt_prompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace krb::ui {

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon BoxIcon(krb::Icon icon) {
    switch (icon) {
        case krb::Icon::Critical: return QMessageBox::Critical;
        case krb::Icon::Warning: return QMessageBox::Warning;
        case krb::Icon::Information: return QMessageBox::Information;
        case krb::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {}

void QtPrompts::message(const std::string& text, const std::string& title, krb::Icon icon) {
    QMessageBox box(BoxIcon(icon), Utf8(title), Utf8(text), QMessageBox::Ok, parent_.data());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool QtPrompts::askYesNo(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, Utf8(title), Utf8(text), QMessageBox::Yes | QMessageBox::No,
                    parent_.data());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box without an answer is a No: nothing is replaced.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtPrompts::input(const std::string& prompt, const std::string& title) {
    QInputDialog dialog(parent_.data());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Utf8(title));
    dialog.setLabelText(Utf8(prompt));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return dialog.textValue().toStdString();
}

}  // namespace krb::ui
