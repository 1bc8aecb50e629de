#include "your_name.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "name_rules.h"
#include "window_geometry.h"

namespace krb {

namespace {

QLabel* PlainLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // a score from a saved game is shown as it stands
    return label;
}

}  // namespace

YourName::YourName(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("YourName");
    setWindowTitle("Представьтесь");

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(TwipsRect(*this, 120, 0, 5532, 1932));

    Label1 = PlainLabel(Frame1, "Label1", "Вы заработали:");
    Label1->setFont(TableFont());
    Label1->move(TwipsRect(*this, 120, 240, 0, 0).topLeft());
    Label1->adjustSize();

    YourScore = PlainLabel(Frame1, "YourScore", QString());
    YourScore->setFont(TableFont());
    YourScore->setGeometry(TwipsRect(*this, 1800, 240, 3492, 252));

    Label2 = PlainLabel(Frame1, "Label2", "Представьтесь, пожалуйста (имя небольше 20 знаков):");
    Label2->setGeometry(TwipsRect(*this, 120, 600, 5052, 252));
    // The window's own font is a small one; the long request must fit its
    // place whole, whatever font stands in for it here.
    QFont small = WindowFont();
    Label2->setFont(small);
    while (Label2->sizeHint().width() > Label2->width() && small.pointSizeF() > 6) {
        small.setPointSizeF(small.pointSizeF() - 0.25);
        Label2->setFont(small);
    }

    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setFont(TableFont());
    Text1->setMaxLength(kNameLength);
    Text1->setValidator(new NameValidator(Text1));
    Text1->setGeometry(TwipsRect(*this, 120, 960, 5292, 288));

    Ok = new QPushButton("ОК", Frame1);
    Ok->setObjectName("Ok");
    Ok->setGeometry(TwipsRect(*this, 1440, 1440, 2772, 372));
    connect(Ok, &QPushButton::clicked, this, &YourName::okClicked);

    FixCentred(*this, 5760, 1995);
    Text1->setFocus();
}

void YourName::load(const QString& score) { YourScore->setText(score); }

void YourName::closeEvent(QCloseEvent* event) {
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

}  // namespace krb
