#include "records/records_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "widgets/accessible_role.h"
#include "widgets/game_dialog.h"
#include "widgets/fitting_label.h"
#include "widgets/look.h"
#include "widgets/twips.h"

namespace krb::records {

namespace {

enum Column { kNumberColumn, kNameColumn, kScoreColumn };

// The names of the rows' controls. They live as long as the program: a
// design table holds only pointers to its names.
const char* RowName(Column column, int i) {
    static const auto names = [] {
        const char* const kinds[] = {"Number", "NameOf", "ScoreOf"};
        std::array<std::array<std::string, RecordsWindow::kPlaces>, 3> all;
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < RecordsWindow::kPlaces; ++k) all[c][k] = kinds[c] + std::to_string(k);
        return all;
    }();
    return names[column][i].c_str();
}

}  // namespace

widgets::Design RecordsWindow::Layout() {
    widgets::Design design = {
        {"Record", nullptr, {0, 0, 4425, 3450}},
        {"Frame1", "Record", {120, 120, 4212, 2772}},
        {"Ok", "Record", {720, 3000, 3012, 372}},
    };
    for (int i = 0; i < kPlaces; ++i) {
        const int top = 240 * (i + 1);
        // The last place is wider and starts further left, so " 10." lines
        // up with the single digits above it.
        design.push_back({RowName(kNumberColumn, i), "Frame1", i < kPlaces - 1 ? Rect{120, top, 252, 252}
                                                                           : Rect{0, top, 372, 252}});
        design.push_back({RowName(kNameColumn, i), "Frame1", {360, top, 2532, 252}});
        design.push_back({RowName(kScoreColumn, i), "Frame1", {3000, top, 1092, 252}});
    }
    return design;
}

RecordsWindow::RecordsWindow(QWidget* gameWindow) : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Record");
    setWindowTitle("Таблица рекордов");
    const widgets::Design layout = Layout();
    const double dpi = widgets::LogicalDpi(gameWindow);

    auto* Frame1 = new QFrame(this);
    widgets::Place(*Frame1, layout, "Frame1", dpi);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The rows are a table: a screen reader reads them not label by label
    // (it would skip the filled rows, whose labels hold fewer than three
    // words, and read every empty one) but whole, from the window's
    // description (Spoken()). The window's title is heard once, as the
    // window's.
    widgets::SetAccessibleRole(*Frame1, QAccessible::Table);

    auto label = [&](const char* name, const QString& text) {
        // A name is shown as typed, never as markup; a long one in a smaller
        // font, but whole.
        auto* l = new widgets::FittingLabel(text, Frame1);
        l->setFullFont(widgets::TableFont());
        widgets::Place(*l, layout, name, dpi);
        return l;
    };
    const RecordRow fresh;
    for (int i = 0; i < kPlaces; ++i) {
        Number_[i] = label(RowName(kNumberColumn, i), i < kPlaces - 1 ? QString::number(i + 1) + "." : " 10.");
        NameOf_[i] = label(RowName(kNameColumn, i), fresh.name);
        ScoreOf_[i] = label(RowName(kScoreColumn, i), fresh.score);
    }

    Ok = widgets::DefaultButton(*this, "ОК", layout, "Ok", dpi);
    connect(Ok, &QPushButton::clicked, this, &RecordsWindow::okClicked);

    widgets::SetUpDialog(*this, layout, dpi, gameWindow, widgets::OutsideClose::Refused);
    // The keyboard starts on OK: Enter and Space press it at once.
    Ok->setFocus();
}

RecordTable RecordsWindow::rows() const {
    RecordTable table;
    for (int i = 0; i < kPlaces; ++i) table[i] = RecordRow{NameOf_[i]->text(), ScoreOf_[i]->text()};
    return table;
}

void RecordsWindow::setRows(const RecordTable& table, int own, bool gameOver) {
    for (int i = 0; i < kPlaces; ++i) {
        NameOf_[i]->setText(table[i].name);
        ScoreOf_[i]->setText(table[i].score);
        // What a screen reader says for the row, looked at alone: its place,
        // name and score.
        const QString place = Number_[i]->text().trimmed();
        NameOf_[i]->setAccessibleName(place + ' ' + (table[i].name.isEmpty() ? "нет имени" : table[i].name));
        ScoreOf_[i]->setAccessibleName("Очки: " + table[i].score);
    }
    setAccessibleDescription(Spoken(table, own, gameOver));
}

QString RecordsWindow::Spoken(const RecordTable& table, int own, bool gameOver) {
    auto row = [&](int i) {
        const QString name = table[i].name.isEmpty() ? QString("нет имени") : table[i].name;
        return QString("%1. %2, %3").arg(i + 1).arg(name, table[i].score);
    };
    // A row is filled once a game has entered it: a name, or a score other
    // than the first "0".
    auto filled = [&](int i) { return !table[i].name.isEmpty() || table[i].score.trimmed() != "0"; };
    QStringList parts;
    if (own >= 0 && own < kPlaces)
        parts << "Ваше место: " + QString::number(own + 1);
    else if (gameOver)
        parts << "Ваш счёт в таблицу не вошёл";
    // The empty rows stand below the filled ones; a filled row below an
    // empty one (a damaged file) is read in its place all the same.
    QStringList rows, empty;
    for (int i = 0; i < kPlaces; ++i) {
        if (filled(i))
            rows << row(i);
        else
            empty << QString::number(i + 1);
    }
    if (!rows.isEmpty()) parts << rows.join("; ");
    if (empty.size() == kPlaces)
        parts << "Все места свободны";
    else if (empty.size() == 1)
        parts << "Место " + empty.front() + " свободно";
    else if (!empty.isEmpty() && empty.back().toInt() - empty.front().toInt() + 1 == empty.size())
        parts << "Места с " + empty.front() + " по " + empty.back() + " свободны";
    else if (!empty.isEmpty())
        parts << "Свободные места: " + empty.join(", ");
    return parts.join(". ") + '.';
}

void RecordsWindow::reject() { Ok->click(); }

}  // namespace krb::records
