#include "saves/game_list.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace krb::saves {

namespace {

// "*.krb" in any letter case; the name ".krb" is a game too.
bool IsGameName(const char* name, std::size_t length) {
    if (length < 4) return false;
    const char* end = name + length - 4;
    return end[0] == '.' && (end[1] | 0x20) == 'k' && (end[2] | 0x20) == 'r' && (end[3] | 0x20) == 'b';
}

// A code unit in lower case, as the list sorts by.
char16_t Lower(char16_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + ('a' - 'A')) : c;
    return QChar::toLower(c);
}

// Names by their letters in lower case, code unit by code unit; names alike
// but for their case by the names themselves.
bool SortsBefore(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// What an entry is, following a link: a file, a folder, or neither. The
// entry's own type says, but for a link or where the file system does not.
enum class Kind { File, Folder, Other };
Kind KindOf(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG) return Kind::File;
    if (entry.d_type == DT_DIR) return Kind::Folder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return Kind::Other;
    struct stat file {};
    if (::fstatat(dirFd, entry.d_name, &file, 0) != 0) return Kind::Other;
    return S_ISREG(file.st_mode) ? Kind::File : S_ISDIR(file.st_mode) ? Kind::Folder : Kind::Other;
}

}  // namespace

GameList::GameList(QObject* parent) : QAbstractListModel(parent) {}

void GameList::list(const QString& dir) {
    beginResetModel();
    names_.clear();
    nameAt_.assign(1, 0);
    order_.clear();
    subfolders_.clear();
    if (DIR* folder = ::opendir(QFile::encodeName(dir).constData())) {
        const int fd = ::dirfd(folder);
        while (const dirent* entry = ::readdir(folder)) {
            const std::size_t length = std::strlen(entry->d_name);
            const bool game = IsGameName(entry->d_name, length);
            // ".", ".." and the hidden folders are not listed.
            if (!game && entry->d_name[0] == '.') continue;
            const Kind kind = KindOf(fd, *entry);
            if (kind == Kind::Folder && entry->d_name[0] != '.') subfolders_ << QFile::decodeName(entry->d_name);
            if (!game || kind != Kind::File) continue;
            const bool ascii = std::all_of(entry->d_name, entry->d_name + length,
                                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            if (ascii) {
                // Most names: widened as they stand.
                for (std::size_t i = 0; i < length; ++i) names_.push_back(static_cast<char16_t>(entry->d_name[i]));
            } else {
                const QString name = QFile::decodeName(QByteArray(entry->d_name, static_cast<qsizetype>(length)));
                names_.append(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<std::size_t>(name.size()));
            }
            nameAt_.push_back(static_cast<quint32>(names_.size()));
        }
        ::closedir(folder);
    }
    const auto entries = static_cast<quint32>(nameAt_.size() - 1);
    order_.resize(entries);
    for (quint32 i = 0; i < entries; ++i) order_[i] = i;
    // The rows a view shows first are sorted now, the rest once a row past
    // them is asked for: a folder of a great many games opens at the cost
    // of reading it.
    sorted_ = std::min<std::size_t>(kSortedFirst, order_.size());
    std::sort(subfolders_.begin(), subfolders_.end(), [](const QString& a, const QString& b) {
        return SortsBefore(std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()),
                           std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), b.size()));
    });
    std::partial_sort(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(sorted_), order_.end(),
                      [this](quint32 a, quint32 b) { return SortsBefore(nameView(a), nameView(b)); });
    endResetModel();
}

std::u16string_view GameList::nameView(quint32 entry) const {
    return std::u16string_view(names_).substr(nameAt_[entry], nameAt_[entry + 1] - nameAt_[entry]);
}

int GameList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

void GameList::sortUpTo(std::size_t row) const {
    if (row < sorted_) return;
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(sorted_), order_.end(),
              [this](quint32 a, quint32 b) { return SortsBefore(nameView(a), nameView(b)); });
    sorted_ = order_.size();
}

QString GameList::name(int row) const {
    if (row < 0 || row >= static_cast<int>(order_.size())) return QString();
    sortUpTo(static_cast<std::size_t>(row));
    const std::u16string_view name = nameView(order_[static_cast<std::size_t>(row)]);
    return QString(reinterpret_cast<const QChar*>(name.data()), static_cast<qsizetype>(name.size()));
}

QVariant GameList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return QVariant();
    return name(index.row());
}

}  // namespace krb::saves
