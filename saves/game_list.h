#pragma once
// `File1` of the files dialog, as its model: the "*.krb" games of one
// folder, in any letter case, hidden ones too, sorted by name without regard
// to case. A folder may hold a great many games, so the names are kept in
// two flat arrays rather than one string each, read with one pass over the
// folder and no look at the files themselves (but for a link, to see that it
// leads to a file), and a row's text is made only when the view shows it;
// the rows past the first are put in order only once one of them is asked for.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

namespace krb::saves {

class GameList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit GameList(QObject* parent = nullptr);

    // Lists the games of `dir`, sorted, and notes its folders: one pass over
    // it. None of either when it cannot be read.
    void list(const QString& dir);
    // The folders in the folder listed last (links to folders too), hidden
    // ones left out, sorted as the games are.
    const QStringList& subfolders() const { return subfolders_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The file name of a row.
    QString name(int row) const;

private:
    // More rows than a view shows at first.
    static constexpr std::size_t kSortedFirst = 256;

    std::u16string_view nameView(quint32 entry) const;
    // The rows up to `row` in their place.
    void sortUpTo(std::size_t row) const;

    // Entry i's name is names_[nameAt_[i], nameAt_[i + 1]).
    std::u16string names_;
    std::vector<quint32> nameAt_;
    // The entries by row: the first `sorted_` in their place, the rest after
    // them in no order yet.
    mutable std::vector<quint32> order_;
    mutable std::size_t sorted_ = 0;
    QStringList subfolders_;
};

}  // namespace krb::saves
