#pragma once
// `Record`: the window of the table of records. The table lives in its
// labels, row 0 the best; the window is made afresh at every opening, and
// its load step reads the file again.

#include <QWidget>

#include <array>

#include "records_file.h"
#include "shared.h"

class QFrame;
class QLabel;
class QPushButton;

namespace krb {

class Record : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaces = 10;

    explicit Record(QWidget* parent = nullptr);

    // The load step: the rows read from the records file; at the end of a
    // game (`GameOver`) the score enters the table under `PlayerName`.
    void load(const QString& recordsPath, const SharedState& shared, const QString& score);

    // The table as the labels show it.
    RecordTable rows() const;
    void setRows(const RecordTable& table);

    QLabel* Number(int i) const { return Number_[i]; }
    QLabel* NameOf(int i) const { return NameOf_[i]; }
    QLabel* ScoreOf(int i) const { return ScoreOf_[i]; }
    QPushButton* ok() const { return Ok; }

signals:
    void okClicked();

protected:
    // No close box: the table closes through its OK, which gives the main
    // window back; a close from outside is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* Frame1;
    std::array<QLabel*, kPlaces> Number_{};
    std::array<QLabel*, kPlaces> NameOf_{};
    std::array<QLabel*, kPlaces> ScoreOf_{};
    QPushButton* Ok;
};

}  // namespace krb
