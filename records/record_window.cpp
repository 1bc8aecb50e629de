/*
 * Shows the table of ten records as rows of labels in a framed window with one button below. The
 * labels themselves hold the table: setRows() writes names and scores into them and rows() reads
 * them back. load() fills them from the records file and, at the end of a game, takes the table
 * out, enters the score and puts it back. Only the labels change here; the file is not written.
 */
#include "record_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "window_geometry.h"

namespace krb {

namespace {

QLabel* RowLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // a name is shown as typed, never as markup
    label->setFont(TableFont());
    label->setGeometry(place);
    return label;
}

}  // namespace

Record::Record(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Record");
    setWindowTitle("Таблица рекордов");

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(TwipsRect(*this, 120, 120, 4212, 2772));

    // A default row has an empty name and the score "0", so rows() gives a proper table even
    // before load().
    const RecordRow fresh;
    for (int i = 0; i < kPlaces; ++i) {
        // Rows stand 240 twips apart: row 0 at 240, row 9 at 2400, whose labels, 252 high, end at
        // 2652, inside the frame's 2772.
        const int top = 240 * (i + 1);
        const QString n = QString::number(i);
        // The last place is wider and starts further left, so " 10." lines
        // up with the single digits above it.
        Number_[i] = i < kPlaces - 1
                         ? RowLabel(Frame1, "Number" + n, QString::number(i + 1) + ".",
                                    TwipsRect(*this, 120, top, 252, 252))
                         : RowLabel(Frame1, "Number" + n, " 10.", TwipsRect(*this, 0, top, 372, 252));
        NameOf_[i] = RowLabel(Frame1, "NameOf" + n, fresh.name, TwipsRect(*this, 360, top, 2532, 252));
        ScoreOf_[i] = RowLabel(Frame1, "ScoreOf" + n, fresh.score, TwipsRect(*this, 3000, top, 1092, 252));
    }

    Ok = new QPushButton("ОК", this);
    Ok->setObjectName("Ok");
    Ok->setGeometry(TwipsRect(*this, 720, 3000, 3012, 372));
    connect(Ok, &QPushButton::clicked, this, &Record::okClicked);

    FixCentred(*this, 4425, 3450);
}

void Record::load(const QString& recordsPath, const SharedState& shared, const QString& score) {
    setRows(ReadRecords(recordsPath));
    if (!shared.GameOver) return;
    RecordTable table = rows();
    // EnterScore() changes only this copy, so the labels are set again when a row was taken; on -1
    // they already show the right rows.
    if (EnterScore(table, score, QString::fromStdString(shared.PlayerName)) >= 0) setRows(table);
}

RecordTable Record::rows() const {
    RecordTable table;
    for (int i = 0; i < kPlaces; ++i) table[i] = RecordRow{NameOf_[i]->text(), ScoreOf_[i]->text()};
    return table;
}

void Record::setRows(const RecordTable& table) {
    for (int i = 0; i < kPlaces; ++i) {
        NameOf_[i]->setText(table[i].name);
        ScoreOf_[i]->setText(table[i].score);
    }
}

void Record::closeEvent(QCloseEvent* event) {
    // A spontaneous event comes from the window system, such as the user's close command; close()
    // called by the program is not spontaneous and goes through.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

}  // namespace krb
