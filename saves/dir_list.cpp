/*
 * Turns one directory path into the rows of a tree-like list. setPath stores the cleaned path and
 * fill rebuilds the rows from it, storing a full path and a depth in each. The delegate turns that
 * depth into an indent, and activating a row hands its path back to setPath.
 */
#include "saves/dir_list.h"

#include <QDir>
#include <QStyle>
#include <QStyledItemDelegate>

namespace krb::saves {

namespace {

constexpr int kIndent = 12;  // pixels a level

// Shifts each entry right by its depth in the tree of directories.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        // Only the left edge moves, so the row narrows: at depth 3 it starts 36 pixels further
        // right and ends where it did.
        shifted.rect.setLeft(option.rect.left() + kIndent * index.data(DirList::kDepthRole).toInt());
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += kIndent * index.data(DirList::kDepthRole).toInt();
        return size;
    }
};

}  // namespace

DirList::DirList(std::function<QStringList(const QString&)> subfoldersOf, QWidget* parent)
    : QListWidget(parent),
      subfoldersOf_(std::move(subfoldersOf)),
      rootIcon_(style()->standardIcon(QStyle::SP_DriveHDIcon)),
      openIcon_(style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closedIcon_(style()->standardIcon(QStyle::SP_DirIcon)) {
    setObjectName("Dir1");
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // toString() gives a string of its own, which must outlive the item: setPath deletes it
        // while refilling.
        if (item != nullptr) setPath(item->data(kPathRole).toString());
    });
}

void DirList::setPath(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    // Compared before path_ is overwritten. Reopening the same directory still refills the list,
    // but emits nothing.
    const bool changed = clean != path_;
    path_ = clean;
    fill();
    if (changed) emit pathChanged(path_);
}

void DirList::fill() {
    clear();

    // The chain of parents: "/", then each directory on the way down.
    QStringList chain;
    // For "/a/b" this yields "/", "/a", "/a/b". A failed cdUp() also ends the climb, so the chain
    // is never empty.
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    QListWidgetItem* open = nullptr;
    for (const QString& p : chain) {
        const bool root = QDir(p).isRoot();
        auto* item = new QListWidgetItem(root ? rootIcon_ : openIcon_, root ? p : QDir(p).dirName(), this);
        item->setData(kPathRole, p);
        item->setData(kDepthRole, depth++);
        open = item;
    }

    // depth now equals the chain's length, one more than the open directory's own depth.
    const QStringList subdirs = subfoldersOf_(path_);
    for (const QString& name : subdirs) {
        auto* item = new QListWidgetItem(closedIcon_, name, this);
        item->setData(kPathRole, QDir(path_).filePath(name));
        item->setData(kDepthRole, depth);
    }
    if (open != nullptr) setCurrentItem(open);
}

}  // namespace krb::saves
