#pragma once
// `Files`, the game-file dialog: a drive list, a directory list and the list
// of "*.krb" games in that directory, with OK and Cancel. It only chooses a
// game: its OK (or Enter or a double-click on a game) says which file was
// chosen, its Cancel that none was, and the dialog is gone either way. The
// load command does the rest.

#include <QDialog>
#include <QList>
#include <QString>

#include "widgets/prompts.h"

class QComboBox;
class QListView;
class QPushButton;

namespace krb::saves {

class DirList;
class GameList;

class Files : public QDialog {
    Q_OBJECT
public:
    // A drive of `Drive1`: what the list shows and the directory it opens.
    struct Drive {
        QString label;
        QString root;
    };

    // The dialog belongs to `gameWindow`; its lists start at `programDir`,
    // with the games there listed, as its load step leaves them. Its
    // caption is "Загрузить игру".
    Files(widgets::Prompts& prompts, QWidget* gameWindow, QString programDir);

    // Every mounted volume, as `Drive1` offers them at first.
    static QList<Drive> MountedDrives();
    // Replaces the drives `Drive1` offers; the one holding the open
    // directory is shown as chosen.
    void setDrives(const QList<Drive>& drives);

signals:
    // OK with a game chosen: its full path. The dialog has gone.
    void chosen(const QString& path);
    // Cancel, Esc or a close from outside: no game. The dialog has gone.
    void cancelled();

protected:
    // Esc and a close from outside act as Cancel, so the main window is never
    // left disabled behind a vanished dialog.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Enter in the list of games acts as OK. As the list takes the
    // keyboard, a screen reader hears its chosen game.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClicked();
    void cancelClicked();
    void driveChosen(int index);
    void listFiles(const QString& dir);
    void loadStep();
    void unload();
    void placeControls(QWidget* gameWindow);

    widgets::Prompts& prompts_;
    QString programDir_;
    bool unloaded_ = false;

    QComboBox* drive1_ = nullptr;
    DirList* dir1_ = nullptr;
    QListView* file1_ = nullptr;
    GameList* games_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace krb::saves
