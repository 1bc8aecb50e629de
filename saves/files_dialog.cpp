#include "files_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStorageInfo>
#include <algorithm>

#include "dir_list.h"
#include "game_file.h"
#include "paths.h"
#include "twips.h"

namespace krb {

namespace {

const char* const kLoadCaption = "Загрузить игру";
const char* const kNamePrompt = "Введите имя файла";
const char* const kNameTitle = "Сохранение игры";
const char* const kBadNameText =
    "Недопустимое имя файла! Игра сохраняется в папку программы, поэтому имя не может "
    "содержать знак / и символ NUL.";
const char* const kNoFileText = "Не указан файл!";
const char* const kNoFileTitle = "Ошибка!";
const char* const kNoDriveText = "Этот диск недоступен!";
const char* const kNoDriveTitle = "Ошибка";

// The dialog's client size and its controls, in twips.
constexpr int kWidth = 6255, kHeight = 4320;
constexpr Rect kDrive1{120, 120, 2892, 288};
constexpr Rect kDir1{120, 600, 2892, 3096};
constexpr Rect kFile1{3240, 600, 2892, 3015};
constexpr Rect kCommand1{120, 3840, 2892, 372};
constexpr Rect kCommand2{3240, 3840, 2892, 372};

QScreen* ScreenOf(const QWidget* w) {
    QScreen* screen = w != nullptr ? w->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

bool DriveAvailable(const QString& root) {
    const QStorageInfo volume(root);
    const QFileInfo dir(root);
    return volume.isValid() && volume.isReady() && dir.isDir() && dir.isReadable();
}

}  // namespace

Files::Files(Game& game, SharedState& shared, Prompts& prompts, QWidget* gameWindow, QString programDir)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      game_(game),
      shared_(shared),
      prompts_(prompts),
      gameWindow_(gameWindow),
      programDir_(std::move(programDir)) {
    // No parent widget: a disabled main window would disable its children,
    // and this dialog must stay usable while the main window is disabled.
    // Nor does it keep the program running once the main window is closed.
    setObjectName("Files");
    setAttribute(Qt::WA_QuitOnClose, false);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName("Drive1");
    dir1_ = new DirList(this);
    file1_ = new QListWidget(this);
    file1_->setObjectName("File1");
    file1_->setSelectionMode(QAbstractItemView::SingleSelection);
    command1_ = new QPushButton("ОК", this);
    command1_->setObjectName("Command1");
    command2_ = new QPushButton("Отмена", this);
    command2_->setObjectName("Command2");
    // Enter in a list opens a directory; it must not press OK as well.
    command1_->setAutoDefault(false);
    command2_->setAutoDefault(false);

    placeControls();
    setDrives(MountedDrives());

    connect(command1_, &QPushButton::clicked, this, &Files::okClicked);
    connect(command2_, &QPushButton::clicked, this, &Files::cancelClicked);
    connect(dir1_, &DirList::pathChanged, this, &Files::listFiles);
    connect(drive1_, &QComboBox::currentIndexChanged, this, &Files::driveChosen);
}

void Files::placeControls() {
    const double dpi = ui::LogicalDpi(gameWindow_);
    setFixedSize(ui::TwipsToPixels(kWidth, dpi), ui::TwipsToPixels(kHeight, dpi));
    drive1_->setGeometry(ui::TwipsToPixels(kDrive1, dpi));
    dir1_->setGeometry(ui::TwipsToPixels(kDir1, dpi));
    file1_->setGeometry(ui::TwipsToPixels(kFile1, dpi));
    command1_->setGeometry(ui::TwipsToPixels(kCommand1, dpi));
    command2_->setGeometry(ui::TwipsToPixels(kCommand2, dpi));
    centre();
}

void Files::centre() {
    QScreen* screen = ScreenOf(gameWindow_);
    if (screen == nullptr) return;
    // The frame is known once the window exists; until then the client
    // area stands in for it.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void Files::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) centre();
}

QList<Files::Drive> Files::MountedDrives() {
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        drives.append({name.isEmpty() || name == root ? root : root + " [" + name + "]", root});
    }
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives;
}

void Files::setDrives(const QList<Drive>& drives) {
    const QString open = dir1_->path().isEmpty() ? QDir(programDir_).absolutePath() : dir1_->path();
    QSignalBlocker quiet(drive1_);
    drive1_->clear();
    int chosen = -1, longest = -1;
    for (const Drive& drive : drives) {
        drive1_->addItem(drive.label, drive.root);
        // The drive of a directory is the deepest root it lies under.
        const QString root = QDir::cleanPath(drive.root);
        const bool holds = open == root || open.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > longest) {
            longest = static_cast<int>(root.size());
            chosen = drive1_->count() - 1;
        }
    }
    drive1_->setCurrentIndex(chosen);
}

QString Files::directory() const { return dir1_->path(); }

void Files::listFiles(const QString& dir) {
    file1_->clear();
    // Names are matched without regard to case. A game saved under a name
    // that starts with a dot is a hidden file here, and listed all the same.
    const QStringList names =
        QDir(dir).entryList({"*.krb"}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    file1_->addItems(names);
}

void Files::loadStep() {
    dir1_->setPath(programDir_);
    listFiles(dir1_->path());
    if (!shared_.SaveMode) return;

    const std::string answer = prompts_.input(kNamePrompt, kNameTitle);
    const QString name = QString::fromStdString(answer);
    if (!answer.empty() && SaveNameAllowed(name)) {
        shared_.GameFile = JoinPath(QDir(programDir_).absolutePath(), name + ".krb").toStdString();
        Save(game_, shared_, prompts_);
    } else {
        // Nothing saved: the selected ball, if any, blinks again.
        if (!answer.empty()) prompts_.message(kBadNameText, kNameTitle, Icon::Warning);
        game_.resumeBlink();
    }
    cancelClicked();
}

void Files::okClicked() {
    shared_.SaveMode = false;
    const QList<QListWidgetItem*> chosen = file1_->selectedItems();
    if (chosen.isEmpty()) {
        prompts_.message(kNoFileText, kNoFileTitle, Icon::Warning);
        return;
    }
    shared_.GameFile = JoinPath(dir1_->path(), chosen.front()->text()).toStdString();
    giveBackGameWindow();
    shared_.LoadRequest = true;
    if (windowTitle() == kLoadCaption) LoadS(game_, shared_, prompts_);
    unload();
}

void Files::cancelClicked() {
    shared_.LoadRequest = false;
    giveBackGameWindow();
    unload();
}

void Files::driveChosen(int index) {
    const QString root = drive1_->itemData(index).toString();
    if (!DriveAvailable(root)) {
        // The lists stay where they were; the drive list keeps showing the
        // chosen drive.
        prompts_.message(kNoDriveText, kNoDriveTitle, Icon::Warning);
        return;
    }
    dir1_->setPath(root);
}

void Files::giveBackGameWindow() {
    if (gameWindow_ == nullptr) return;
    gameWindow_->setEnabled(true);
    gameWindow_->show();
}

void Files::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    emit unloaded();
}

void Files::reject() {
    if (!unloaded_) cancelClicked();
}

void Files::closeEvent(QCloseEvent* event) {
    if (!unloaded_) cancelClicked();
    event->accept();
}

}  // namespace krb
