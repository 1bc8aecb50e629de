// The list of the files dialog's games: what it lists of a folder, in what
// order, and the folders it notes on the way.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "saves/game_list.h"

namespace krb::saves {
namespace {

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList Rows(const GameList& list) {
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) rows << list.index(i).data().toString();
    return rows;
}

TEST(GameList, ListsTheGamesOfAFolderInAnyCaseHiddenOnesAndLinksToFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"b.krb", "A.krb", "a.KRB", ".hidden.krb", "notes.txt", "krb", "x.krb.txt", ".krb"})
        Touch(dir.filePath(name));
    const QDir folder(dir.path());
    for (const char* name : {"dir.krb", "sub", ".hidden"}) ASSERT_TRUE(folder.mkdir(name));
    ASSERT_TRUE(QFile::link(dir.filePath("b.krb"), dir.filePath("l.krb")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling.krb")));
    ASSERT_TRUE(QFile::link(dir.filePath("sub"), dir.filePath("sublink")));

    GameList list;
    list.list(dir.path());
    // By name in lower case; "A.krb" and "a.KRB", alike but for their case,
    // by the names themselves. No folder, no link to nothing, no other file.
    EXPECT_EQ(Rows(list), (QStringList{".hidden.krb", ".krb", "A.krb", "a.KRB", "b.krb", "l.krb"}));
    EXPECT_EQ(list.subfolders(), (QStringList{"dir.krb", "sub", "sublink"})) << "no hidden folder";
    EXPECT_EQ(list.name(2), "A.krb");
    EXPECT_EQ(list.name(6), QString()) << "past the last row";

    list.list(dir.filePath("missing"));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.subfolders().isEmpty());
}

// Many games, in the order the folder list of Qt gives them, every row in
// its place whichever is asked for first: the first rows are put in order at
// once, the rest when one of them is asked for.
TEST(GameList, ManyGamesComeInTheirOrderWhicheverRowIsAskedForFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QRandomGenerator random(2024);
    QStringList made;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789_-ЖЯё");
    while (made.size() < 700) {
        QString name;
        for (int i = 0, n = 1 + random.bounded(12); i < n; ++i) name += letters[random.bounded(letters.size())];
        // One name to a letter case: Qt leaves the order of names alike but
        // for their case open.
        if (made.contains(name, Qt::CaseInsensitive)) continue;
        if (random.bounded(3) == 0) name = name.toUpper();
        made << name;
        Touch(dir.filePath(name + (random.bounded(2) ? ".krb" : ".KRB")));
    }
    const QStringList expected =
        QDir(dir.path()).entryList({"*.krb"}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    ASSERT_EQ(expected.size(), 700);

    for (const int first : {0, 699, 300}) {
        GameList list;
        list.list(dir.path());
        ASSERT_EQ(list.rowCount(), 700);
        EXPECT_EQ(list.name(first), expected[first]) << "asked first for row " << first;
        EXPECT_EQ(Rows(list), expected) << "asked first for row " << first;
    }
}

}  // namespace
}  // namespace krb::saves
