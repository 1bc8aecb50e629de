#pragma once
// `Files`, the game-file dialog: a drive list, a directory list and the list
// of "*.krb" games in that directory, with OK and Cancel. Opened to load, it
// is shown and its OK (or Enter or a double-click on a game) loads the chosen
// game; opened to save, its load step asks for a name, saves into the
// program's directory and closes the dialog before it is ever seen.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "board/game.h"
#include "widgets/prompts.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace krb {

class DirList;

// What the dialog is opened for.
enum class FilesMode { Load, Save };

class Files : public QDialog {
    Q_OBJECT
public:
    // A drive of `Drive1`: what the list shows and the directory it opens.
    struct Drive {
        QString label;
        QString root;
    };

    // `gameWindow` is enabled and shown again when the dialog closes;
    // `programDir` is where the lists start and where a save goes.
    // `loadRequest` is the load command's flag: OK sets it before the load,
    // Cancel clears it, and a load that gives up clears it.
    Files(Game& game, FilesMode mode, bool& loadRequest, Prompts& prompts, QWidget* gameWindow,
          QString programDir);

    // The load step of the dialog: both lists at the program's directory; in
    // save mode the whole save, ending as Cancel does.
    void loadStep();

    FilesMode mode() const { return mode_; }

    // Every mounted volume, as `Drive1` offers them at first.
    static QList<Drive> MountedDrives();
    // Replaces the drives `Drive1` offers; the one holding the open
    // directory is shown as chosen.
    void setDrives(const QList<Drive>& drives);

    // Whether OK or Cancel has closed the dialog.
    bool isUnloaded() const { return unloaded_; }

signals:
    // OK or Cancel has closed the dialog; it is done with.
    void unloaded();

protected:
    // Esc and a close from outside act as Cancel, so the main window is never
    // left disabled behind a vanished dialog.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Centred on the screen when it opens, frame included.
    void showEvent(QShowEvent* event) override;
    // Enter in the list of games acts as OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClicked();
    void cancelClicked();
    void driveChosen(int index);
    void listFiles(const QString& dir);
    void unload();
    void giveBackGameWindow();
    void placeControls();
    void centre();

    Game& game_;
    FilesMode mode_;
    bool& loadRequest_;
    Prompts& prompts_;
    QPointer<QWidget> gameWindow_;
    QString programDir_;
    bool unloaded_ = false;

    QComboBox* drive1_ = nullptr;
    DirList* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

}  // namespace krb
