/*
 * Asks for the player's name once a game is over and shows the score it earned. RecordsFlow builds
 * the window, hands it the score through load() and then shows it; a click on Ok only emits
 * okClicked. The window neither checks for an empty name nor closes itself: the flow reads the
 * text, warns and puts the focus back if it is empty, or else unloads the window and opens the
 * table.
 */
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

namespace krb::records {

namespace {

QLabel* PlainLabel(QWidget* parent, const QString& text) {
    auto* label = new widgets::FittingLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // a score from a saved game is shown as it stands
    return label;
}

}  // namespace

// Measures are in twips, 1440 to the inch: the 5760 wide window takes 384 pixels at 96 dpi. Label1
// has no size here, as it takes that of its text.
widgets::Design YourName::Layout() {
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
    const widgets::Design layout = Layout();
    const double dpi = widgets::LogicalDpi(gameWindow);
    auto place = [&](QWidget* w, const char* name) { widgets::Place(*w, layout, name, dpi); };

    auto* Frame1 = new QFrame(this);
    place(Frame1, "Frame1");
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // It only groups the controls: the window's title is heard once, as the
    // window's.
    widgets::SetAccessibleRole(*Frame1, QAccessible::Grouping);

    Label1 = PlainLabel(Frame1, "Вы заработали:");
    Label1->setObjectName("Label1");
    Label1->setFont(widgets::TableFont());
    Label1->move(widgets::PixelsOf(layout, "Label1", dpi).topLeft());
    // Measures the text in the label's current font, so it must come after setFont.
    Label1->adjustSize();

    YourScore = new widgets::FittingLabel(QString(), Frame1);
    YourScore->setFullFont(widgets::TableFont());
    place(YourScore, "YourScore");

    // The window's own font is a small one; the long request must fit its
    // place whole, whatever font stands in for it here.
    auto* Label2 = new widgets::FittingLabel("Представьтесь, пожалуйста (имя небольше 20 знаков):", Frame1);
    Label2->setFullFont(widgets::WindowFont());
    place(Label2, "Label2");

    Text1 = new QLineEdit(Frame1);
    place(Text1, "Text1");
    Text1->setFont(widgets::TableFont());
    Text1->setMaxLength(kNameLength);
    // A line edit does not own its validator; made its child, the validator is deleted with it.
    Text1->setValidator(new NameValidator(Text1));
    Text1->setAccessibleName(Label2->text());
    Label2->setBuddy(Text1);

    QPushButton* Ok = widgets::DefaultButton(*Frame1, "ОК", layout, "Ok", dpi);
    connect(Ok, &QPushButton::clicked, this, &YourName::okClicked);

    widgets::SetUpDialog(*this, layout, dpi, gameWindow, widgets::OutsideClose::Refused);
    Text1->setFocus();
}

void YourName::load(const QString& score) {
    YourScore->setText(score);
    YourScore->setAccessibleName(Label1->text() + ' ' + score);
}

// Esc does nothing: the flow has no way to go on without a name, and the main window stays
// disabled until the table is closed.
void YourName::reject() {}

}  // namespace krb::records
