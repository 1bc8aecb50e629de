#pragma once
// `Dir1` of the files dialog: a classic directory list. It shows the chain
// of directories from the root down to the open one, then the open one's
// subdirectories, each indented one step deeper than its parent. Activating
// an entry (double-click or Enter) opens that directory.

#include <QIcon>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>

namespace krb::saves {

class DirList : public QListWidget {
    Q_OBJECT
public:
    // `subfoldersOf` gives the folders in a folder, sorted, as they are to be
    // listed: the files dialog reads a folder once for them and its games.
    explicit DirList(std::function<QStringList(const QString&)> subfoldersOf, QWidget* parent = nullptr);

    // The open directory, absolute and clean.
    QString path() const { return path_; }
    // Opens `dir` and lists it; announces the change when the path differs.
    void setPath(const QString& dir);

    // The full path an entry stands for.
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kDepthRole = Qt::UserRole + 1;

signals:
    void pathChanged(const QString& path);

private:
    void fill();

    std::function<QStringList(const QString&)> subfoldersOf_;
    QString path_;
    // The style's own pictures: the drive at the root, open folders down the
    // chain, closed ones below.
    QIcon rootIcon_;
    QIcon openIcon_;
    QIcon closedIcon_;
};

}  // namespace krb::saves
