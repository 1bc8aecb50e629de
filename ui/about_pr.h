#pragma once
// `AboutPr`, the about dialog: what the game is about and who made it. It is
// shown without being modal while the main window is hidden; its one button
// answers both Enter and Esc and brings the main window back.

#include <QDialog>

class QPushButton;

namespace krb::session {
class MidEnd;
}

namespace krb::ui {

class AboutPr : public QDialog {
    Q_OBJECT
public:
    // The dialog belongs to the main window `owner`, which `game` hides
    // while it is up and gives back when it closes; the blink goes on
    // meanwhile. The dialog deletes itself when it closes.
    AboutPr(krb::session::MidEnd& game, QWidget* owner);

    // Hides the main window, then shows the dialog, not modal, centred on
    // the screen.
    void present();

public slots:
    // Esc presses the one button, as Enter does.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOKClick();
    void giveBackGameWindow();

    krb::session::MidEnd& game_;
    bool presented_ = false;
    QPushButton* cmdOK_;
    double dpi_;
};

}  // namespace krb::ui
