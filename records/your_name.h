#pragma once
// `YourName`: the small window of the game over that shows the score and
// asks for the player's name.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace krb {

class YourName : public QWidget {
    Q_OBJECT
public:
    explicit YourName(QWidget* parent = nullptr);

    // The load step: the score as the score label holds it now.
    void load(const QString& score);

    QLabel* label1() const { return Label1; }
    QLabel* yourScore() const { return YourScore; }
    QLabel* label2() const { return Label2; }
    QLineEdit* text1() const { return Text1; }
    QPushButton* ok() const { return Ok; }

signals:
    void okClicked();

protected:
    // The window has no close box; it goes only through its OK, so that the
    // main window never stays disabled with nothing left to click.
    void closeEvent(QCloseEvent* event) override;

private:
    QFrame* Frame1;
    QLabel* Label1;
    QLabel* YourScore;
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Ok;
};

}  // namespace krb
