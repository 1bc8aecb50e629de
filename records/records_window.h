#pragma once
// `RecordsWindow`: the window of the table of records (`Record` in the design,
// and its object name). The table lives in its
// labels, row 0 the best; the window is made afresh at every opening and
// filled from the file each time.

#include <QDialog>

#include <array>

#include "widgets/design.h"
#include "records/records_file.h"

class QPushButton;

namespace krb::widgets {
class FittingLabel;
}

namespace krb::records {

class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPlaces = 10;

    // The window belongs to `gameWindow`, which is hidden or disabled while
    // the table is up.
    explicit RecordsWindow(QWidget* gameWindow = nullptr);

    // Where every control lies, in twips: the frame, the 30 labels of the
    // rows (`Number0`..`Number9`, `NameOf0`.., `ScoreOf0`..) and the button.
    static widgets::Design Layout();

    // The table as the labels show it.
    RecordTable rows() const;
    // `own` is the row the player's score took at the end of a game, -1 for
    // none; `gameOver` tells that it is the end of a game.
    void setRows(const RecordTable& table, int own = -1, bool gameOver = false);

    // The table as a screen reader hears it when the window opens: at the
    // end of a game the player's own place first, then every filled row with
    // its place, name and score, and the empty rows once.
    static QString Spoken(const RecordTable& table, int own, bool gameOver);

signals:
    // Enter, Space and Esc press it too.
    void okClicked();

public slots:
    // Esc closes the table as its OK does: there is nothing to lose.
    void reject() override;

private:
    std::array<widgets::FittingLabel*, kPlaces> Number_{};
    std::array<widgets::FittingLabel*, kPlaces> NameOf_{};
    std::array<widgets::FittingLabel*, kPlaces> ScoreOf_{};
    QPushButton* Ok;
};

}  // namespace krb::records
