#include "saves/files.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "saves/dir_list.h"
#include "saves/game_list.h"
#include "widgets/design.h"
#include "widgets/game_dialog.h"

namespace krb::saves {

namespace {

const char* const kNoFileText = "Не указан файл!";
const char* const kNoFileTitle = "Ошибка!";
const char* const kNoDriveText = "Этот диск недоступен!";
const char* const kNoDriveTitle = "Ошибка";

// The dialog's design: its client size and its controls, in twips.
widgets::Design FilesDesign() {
    return {
        {"Files", nullptr, {0, 0, 6255, 4320}},
        {"Drive1", "Files", {120, 120, 2892, 288}},
        {"Dir1", "Files", {120, 600, 2892, 3096}},
        {"File1", "Files", {3240, 600, 2892, 3015}},
        {"Command1", "Files", {120, 3840, 2892, 372}},
        {"Command2", "Files", {3240, 3840, 2892, 372}},
    };
}

// The rows of the games are all alike: each as the first one is. A view of
// rows all alike measures one of them, the last, which would put every game
// in order before the first is shown; the first is in order at once.
class FirstRowMeasure : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index.sibling(0, 0));
    }
};

bool DriveAvailable(const QString& root) {
    const QStorageInfo volume(root);
    const QFileInfo dir(root);
    return volume.isValid() && volume.isReady() && dir.isDir() && dir.isReadable();
}

}  // namespace

Files::Files(widgets::Prompts& prompts, QWidget* gameWindow, QString programDir)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompts_(prompts),
      programDir_(std::move(programDir)) {
    // No parent widget: a disabled main window would disable its children,
    // and this dialog must stay usable while the main window is disabled.
    // Nor does it keep the program running once the main window is closed.
    setObjectName("Files");
    setWindowTitle("Загрузить игру");
    setAttribute(Qt::WA_QuitOnClose, false);

    drive1_ = new QComboBox(this);
    games_ = new GameList(this);
    // A folder opened is read once, for its folders and its games.
    dir1_ = new DirList(
        [this](const QString& dir) {
            listFiles(dir);
            return games_->subfolders();
        },
        this);
    // The games of a folder may be many: the list's rows are all of one
    // height, so that it never measures them one by one, and each row's
    // text is made as it is shown.
    file1_ = new QListView(this);
    file1_->setUniformItemSizes(true);
    file1_->setItemDelegate(new FirstRowMeasure(file1_));
    file1_->setModel(games_);
    file1_->setSelectionMode(QAbstractItemView::SingleSelection);
    file1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    file1_->installEventFilter(this);
    command1_ = new QPushButton("ОК", this);
    command2_ = new QPushButton("Отмена", this);
    // What a screen reader says for the three lists, which have no caption.
    drive1_->setAccessibleName("Диски");
    dir1_->setAccessibleName("Папки");
    file1_->setAccessibleName("Игры");

    // Enter in a list opens a directory; it must not press OK as well.
    command1_->setAutoDefault(false);
    command2_->setAutoDefault(false);

    placeControls(gameWindow);
    setDrives(MountedDrives());
    // The keyboard starts on the games, the first one chosen, so that Enter
    // loads it at once; the drives and the folders come before it in the
    // Tab order (Shift+Tab), ОК and Отмена after it.
    file1_->setFocus();

    connect(command1_, &QPushButton::clicked, this, &Files::okClicked);
    connect(command2_, &QPushButton::clicked, this, &Files::cancelClicked);
    // A double-click on a game chooses it and acts as OK.
    connect(file1_, &QListView::doubleClicked, this, [this](const QModelIndex& game) {
        if (!game.isValid()) return;
        file1_->selectionModel()->setCurrentIndex(game, QItemSelectionModel::ClearAndSelect);
        okClicked();
    });
    connect(drive1_, &QComboBox::currentIndexChanged, this, &Files::driveChosen);
    loadStep();
}

void Files::placeControls(QWidget* gameWindow) {
    const widgets::Design design = FilesDesign();
    const double dpi = widgets::LogicalDpi(gameWindow);
    widgets::Place(*drive1_, design, "Drive1", dpi);
    widgets::Place(*dir1_, design, "Dir1", dpi);
    widgets::Place(*file1_, design, "File1", dpi);
    widgets::Place(*command1_, design, "Command1", dpi);
    widgets::Place(*command2_, design, "Command2", dpi);
    // Kept above the main window and off the task bar, as its dialog, and
    // centred by its frame once the window manager has framed it. A close
    // from outside acts as Cancel (closeEvent).
    widgets::SetUpDialog(*this, design, dpi, gameWindow, widgets::OutsideClose::Allowed);
}

bool Files::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list of games acts as OK (with no game chosen it says so),
    // as in the directory list it opens the directory.
    if (watched == file1_ && event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        // The list takes the keyboard as a whole, and a screen reader would
        // name only the list; its chosen game is told after it, once Qt has
        // told the list's own focus.
        QMetaObject::invokeMethod(
            this, [this] {
                if (!file1_->hasFocus() || !file1_->currentIndex().isValid()) return;
                QAccessibleEvent focus(file1_, QAccessible::Focus);
                focus.setChild(file1_->currentIndex().row());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
    if (watched == file1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            okClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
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
    const QIcon driveIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    int chosen = -1, longest = -1;
    for (const Drive& drive : drives) {
        drive1_->addItem(driveIcon, drive.label, drive.root);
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

void Files::listFiles(const QString& dir) {
    // Names are matched without regard to case. A game saved under a name
    // that starts with a dot is a hidden file here, and listed all the same.
    games_->list(dir);
    // The first game is chosen, as the keyboard finds the list; Up and Down
    // choose another.
    if (games_->rowCount() > 0)
        file1_->selectionModel()->setCurrentIndex(games_->index(0), QItemSelectionModel::ClearAndSelect);
}

void Files::loadStep() { dir1_->setPath(programDir_); }

void Files::okClicked() {
    if (unloaded_) return;
    const QModelIndexList picked = file1_->selectionModel()->selectedIndexes();
    if (picked.isEmpty()) {
        prompts_.message(kNoFileText, kNoFileTitle, widgets::Icon::Warning);
        return;
    }
    // The directory's own path ends with a separator only at the root, and
    // QDir joins either without doubling it.
    const QString gameFile = QDir(dir1_->path()).filePath(games_->name(picked.front().row()));
    unload();
    emit chosen(gameFile);
}

void Files::cancelClicked() {
    if (unloaded_) return;
    unload();
    emit cancelled();
}

void Files::driveChosen(int index) {
    const QString root = drive1_->itemData(index).toString();
    if (!DriveAvailable(root)) {
        // The lists stay where they were; the drive list keeps showing the
        // chosen drive.
        prompts_.message(kNoDriveText, kNoDriveTitle, widgets::Icon::Warning);
        return;
    }
    dir1_->setPath(root);
}

void Files::unload() {
    unloaded_ = true;
    hide();
    deleteLater();
}

void Files::reject() {
    if (!unloaded_) cancelClicked();
}

void Files::closeEvent(QCloseEvent* event) {
    if (!unloaded_) cancelClicked();
    event->accept();
}

}  // namespace krb::saves
