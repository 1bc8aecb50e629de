#include "saves/save_load_commands.h"

#include <QWidget>

namespace krb {

SaveLoadCommands::SaveLoadCommands(Game& game, Prompts& prompts, QWidget* gameWindow, QString programDir)
    : game_(game),
      prompts_(prompts),
      gameWindow_(gameWindow),
      programDir_(std::move(programDir)) {}

SaveLoadCommands::~SaveLoadCommands() { delete dialog_.data(); }

void SaveLoadCommands::pauseSelection() {
    // The blink may have hidden the ball; it is shown while the dialog is up
    // and is what a save writes for that cell.
    game_.stopBlinkShowingBall();
}

Files* SaveLoadCommands::openDialog(FilesMode mode) {
    auto* files = new Files(game_, mode, loadRequest_, prompts_, gameWindow_, programDir_);
    dialog_ = files;
    QObject::connect(files, &Files::unloaded, files, [this, files] {
        if (dialog_ == files) dialog_ = nullptr;
        files->deleteLater();
    });
    return files;
}

void SaveLoadCommands::savingClicked() {
    if (dialog_ != nullptr) return;  // the load dialog is up; the main window is disabled anyway
    pauseSelection();
    if (gameWindow_ != nullptr) gameWindow_->setEnabled(false);
    // The load step saves and closes the dialog again before it could be seen.
    openDialog(FilesMode::Save)->loadStep();
}

void SaveLoadCommands::loadingClicked() {
    if (dialog_ != nullptr) {
        dialog_->raise();
        return;
    }
    pauseSelection();
    Files* files = openDialog(FilesMode::Load);
    files->setWindowTitle("Загрузить игру");
    files->loadStep();
    if (gameWindow_ != nullptr) gameWindow_->setEnabled(false);
    files->show();
}

}  // namespace krb
