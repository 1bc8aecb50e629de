#pragma once
// `AboutPr`, the about dialog: what the game is about and who made it. It is
// shown without being modal while the main window is hidden; its one button
// answers both Enter and Esc and brings the main window back.

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace krb::ui {

class AboutPr : public QDialog {
    Q_OBJECT
public:
    // `gameWindow` is hidden while the dialog is up and shown and enabled
    // again when it closes. The dialog deletes itself when it closes.
    explicit AboutPr(QWidget* gameWindow);

    // Hides the game window, then shows the dialog, not modal, centred on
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

    QPointer<QWidget> gameWindow_;
    QPushButton* cmdOK_;
    double dpi_;
};

}  // namespace krb::ui
