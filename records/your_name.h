#pragma once
// `YourName`: the small window of the game over that shows the score and
// asks for the player's name.

#include <QDialog>

#include "widgets/design.h"

class QLabel;
class QLineEdit;

namespace krb::widgets {
class FittingLabel;
}

namespace krb::records {

class YourName : public QDialog {
    Q_OBJECT
public:
    // The window belongs to `gameWindow`, which stays disabled behind it.
    explicit YourName(QWidget* gameWindow = nullptr);

    // Where every control lies, in twips. `Label1` is sized to its text.
    static widgets::Design Layout();

    // The load step: the score as the score label holds it now.
    void load(const QString& score);

    // `Text1`, the name box: the flow reads the name from it and gives it
    // the keyboard back when the name is refused.
    QLineEdit* text1() const { return Text1; }

signals:
    // Enter in the name box presses it too.
    void okClicked();

public slots:
    // Esc does nothing: the window goes only through its OK, so that the
    // main window never stays disabled with nothing left to click.
    void reject() override;

private:
    QLabel* Label1;
    widgets::FittingLabel* YourScore;
    QLineEdit* Text1;
};

}  // namespace krb::records
