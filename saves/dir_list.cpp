#include "dir_list.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace krb {

namespace {

constexpr int kIndent = 12;  // pixels a level

// A folder drawn by hand: a tab and a body, the open one with its front
// flap tilted forward.
QIcon FolderIcon(bool open) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge(128, 96, 0);
    const QColor back(230, 190, 60);
    const QColor front(250, 215, 100);
    p.setPen(QPen(edge, 1));
    p.setBrush(back);
    QPainterPath body;
    body.moveTo(1.5, 3.5);
    body.lineTo(6.5, 3.5);
    body.lineTo(8, 5);
    body.lineTo(14.5, 5);
    body.lineTo(14.5, 13.5);
    body.lineTo(1.5, 13.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(front);
    if (open) {
        const QPointF flap[] = {{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}};
        p.drawPolygon(flap, 4);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
    return QIcon(pixmap);
}

// Shifts each entry right by its depth in the tree of directories.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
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

DirList::DirList(QWidget* parent)
    : QListWidget(parent), openIcon_(FolderIcon(true)), closedIcon_(FolderIcon(false)) {
    setObjectName("Dir1");
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item != nullptr) setPath(item->data(kPathRole).toString());
    });
}

void DirList::setPath(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    const bool changed = clean != path_;
    path_ = clean;
    fill();
    if (changed) emit pathChanged(path_);
}

void DirList::fill() {
    clear();

    // The chain of parents: "/", then each directory on the way down.
    QStringList chain;
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    QListWidgetItem* open = nullptr;
    for (const QString& p : chain) {
        const QString name = QDir(p).isRoot() ? p : QDir(p).dirName();
        auto* item = new QListWidgetItem(openIcon_, name, this);
        item->setData(kPathRole, p);
        item->setData(kDepthRole, depth++);
        open = item;
    }

    const QStringList subdirs =
        QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subdirs) {
        auto* item = new QListWidgetItem(closedIcon_, name, this);
        item->setData(kPathRole, QDir(path_).filePath(name));
        item->setData(kDepthRole, depth);
    }
    if (open != nullptr) setCurrentItem(open);
}

}  // namespace krb
