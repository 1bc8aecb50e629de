#include "records/your_name.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/accessible_role.h"
#include "widgets/game_dialog.h"
#include "widgets/fitting_label.h"
#include "widgets/look.h"
#include "records/name_validator.h"
#include "widgets/twips.h"

namespace krb {

namespace {

QLabel* PlainLabel(QWidget* parent, const QString& text) {
    auto* label = new ui::FittingLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // a score from a saved game is shown as it stands
    return label;
}

}  // namespace

ui::Design YourName::Layout() {
    return {
        {"YourName", nullptr, {0, 0, 5760, 1995}},
        {"Frame1", "YourName", {120, 0, 5532, 1932}},
        {"Label1", "Frame1", {120, 240, 0, 0}, true},
        {"YourScore", "Frame1", {1800, 240, 3492, 252}},
        {"Label2", "Frame1", {120, 600, 5052, 252}},
        {"Text1", "Frame1", {120, 960, 5292, 288}},
        {"Ok", "Frame1", {1440, 1440, 2772, 372}},
    };
}

YourName::YourName(QWidget* gameWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("YourName");
    setWindowTitle("Представьтесь");
    const ui::Design layout = Layout();
    const double dpi = ui::LogicalDpi(gameWindow);
    auto place = [&](QWidget* w, const char* name) { ui::Place(*w, layout, name, dpi); };

    auto* Frame1 = new QFrame(this);
    place(Frame1, "Frame1");
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // It only groups the controls: the window's title is heard once, as the
    // window's.
    ui::SetAccessibleRole(*Frame1, QAccessible::Grouping);

    Label1 = PlainLabel(Frame1, "Вы заработали:");
    Label1->setObjectName("Label1");
    Label1->setFont(ui::TableFont());
    Label1->move(ui::PixelsOf(layout, "Label1", dpi).topLeft());
    Label1->adjustSize();

    YourScore = new ui::FittingLabel(QString(), Frame1);
    YourScore->setFullFont(ui::TableFont());
    place(YourScore, "YourScore");

    // The window's own font is a small one; the long request must fit its
    // place whole, whatever font stands in for it here.
    auto* Label2 = new ui::FittingLabel("Представьтесь, пожалуйста (имя небольше 20 знаков):", Frame1);
    Label2->setFullFont(ui::WindowFont());
    place(Label2, "Label2");

    Text1 = new QLineEdit(Frame1);
    place(Text1, "Text1");
    Text1->setFont(ui::TableFont());
    Text1->setMaxLength(kNameLength);
    Text1->setValidator(new NameValidator(Text1));
    Text1->setAccessibleName(Label2->text());
    Label2->setBuddy(Text1);

    QPushButton* Ok = ui::DefaultButton(*Frame1, "ОК", layout, "Ok", dpi);
    connect(Ok, &QPushButton::clicked, this, &YourName::okClicked);

    ui::SetUpDialog(*this, layout, dpi, gameWindow, ui::OutsideClose::Refused);
    Text1->setFocus();
}

void YourName::load(const QString& score) {
    YourScore->setText(score);
    YourScore->setAccessibleName(Label1->text() + ' ' + score);
}

void YourName::reject() {}

}  // namespace krb
