#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "program_dirs.h"

namespace krb::ui {
namespace {

// A tree of folders and files under a temporary root: "a/b/" is a folder,
// "a/b" a file.
class Tree {
public:
    explicit Tree(std::initializer_list<const char*> entries) {
        for (const char* e : entries) add(e);
    }
    void add(const QString& entry) {
        const QString path = root_.filePath(entry);
        if (entry.endsWith('/')) {
            EXPECT_TRUE(QDir().mkpath(path)) << entry.toStdString();
        } else {
            EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << entry.toStdString();
        }
    }
    QString path(const QString& rel) const { return QDir::cleanPath(root_.filePath(rel)); }
    QString root() const { return root_.path(); }

private:
    QTemporaryDir root_;
};

TEST(ProgramDirs, TheShareFolderLiesBesideBin) { EXPECT_EQ(InstalledShareFromBin(), "../share/krombiki"); }

// Folders where the game is not installed: everything stays beside the
// executable, and no data folder is made.
TEST(ProgramDirs, OutsideAnInstallEverythingStaysBesideTheExecutable) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> tree;
        const char* exeDir;
    };
    const Case cases[] = {
        {"the build folder", {"build/default/bin/krombiki", "build/default/bin/s1.wav", "build/default/icons/"},
         "build/default/bin"},
        {"a copied folder", {"games/k/krombiki", "games/k/s1.wav", "games/share/"}, "games/k"},
        {"a bin/ whose share/ has no game", {"opt/bin/krombiki", "opt/share/other/"}, "opt/bin"},
        {"share/krombiki a file, not a folder", {"p/bin/krombiki", "p/share/krombiki"}, "p/bin"},
        {"share/krombiki inside bin/, not beside it", {"p/bin/krombiki", "p/bin/share/krombiki/"}, "p/bin"},
    };
    for (const Case& c : cases) {
        Tree tree(c.tree);
        const QString exeDir = tree.path(c.exeDir);
        const QString data = tree.path("home/.local/share/ru.krombiki.krombiki");
        const ProgramDirs dirs = ProgramDirsOf(exeDir, data);
        EXPECT_EQ(dirs.files, exeDir) << c.what;
        EXPECT_EQ(dirs.sounds, exeDir) << c.what;
        EXPECT_FALSE(QFileInfo::exists(data)) << c.what << ": a data folder was made";
        EXPECT_FALSE(QFileInfo::exists(tree.path("home"))) << c.what;
    }
}

// An installed game: the sounds from the prefix's share folder, the player's
// files in the data folder, which is made (with its parents) when missing.
TEST(ProgramDirs, AnInstalledGameKeepsThePlayersFilesInTheDataFolder) {
    Tree tree{"usr/bin/krombiki", "usr/share/krombiki/s1.wav", "usr/share/krombiki/s2.wav", "home/"};
    const QString data = tree.path("home/.local/share/ru.krombiki.krombiki");
    const ProgramDirs dirs = ProgramDirsOf(tree.path("usr/bin"), data);
    EXPECT_EQ(dirs.sounds, tree.path("usr/share/krombiki"));
    EXPECT_EQ(dirs.files, data);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(QDir(tree.path("usr")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"bin", "share"}))
        << "nothing is made in the prefix";
    EXPECT_EQ(QDir(tree.path("usr/share/krombiki")).entryList(QDir::Files), QStringList({"s1.wav", "s2.wav"}));

    // A second start finds the folder there, with what the player saved.
    tree.add("home/.local/share/ru.krombiki.krombiki/game.krb");
    EXPECT_EQ(ProgramDirsOf(tree.path("usr/bin"), data).files, data);
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath("game.krb")));
}

// An installed tree still works after it is moved: the share folder is found
// from the executable's folder, not from where it was installed.
TEST(ProgramDirs, AMovedPrefixFindsItsOwnShareFolder) {
    Tree tree{"old/bin/krombiki", "old/share/krombiki/s1.wav", "home/"};
    const QString data = tree.path("home/data");
    ASSERT_EQ(ProgramDirsOf(tree.path("old/bin"), data).sounds, tree.path("old/share/krombiki"));
    ASSERT_TRUE(QDir().mkpath(tree.path("new")));
    ASSERT_TRUE(QDir().rename(tree.path("old"), tree.path("new/place")));
    const ProgramDirs dirs = ProgramDirsOf(tree.path("new/place/bin"), data);
    EXPECT_EQ(dirs.sounds, tree.path("new/place/share/krombiki"));
    EXPECT_EQ(dirs.files, data);
}

// Installed into ~/.local, the data folder lies under the prefix too, and
// still apart from the installed share folder.
TEST(ProgramDirs, InstalledIntoTheHomePrefixTheDataFolderStaysApart) {
    Tree tree{"home/.local/bin/krombiki", "home/.local/share/krombiki/s1.wav"};
    const QString data = tree.path("home/.local/share/ru.krombiki.krombiki");
    const ProgramDirs dirs = ProgramDirsOf(tree.path("home/.local/bin"), data);
    EXPECT_EQ(dirs.sounds, tree.path("home/.local/share/krombiki"));
    EXPECT_EQ(dirs.files, data);
    EXPECT_NE(QDir::cleanPath(dirs.files), QDir::cleanPath(dirs.sounds));
    EXPECT_EQ(QDir(dirs.sounds).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"s1.wav"}));
}

// A data folder that cannot be made (a file stands in its way) still is the
// answer: the game never falls back to writing into the installed folders.
TEST(ProgramDirs, AnUnmakeableDataFolderIsNeverReplacedByTheInstalledOne) {
    Tree tree{"usr/bin/krombiki", "usr/share/krombiki/s1.wav", "home/.local"};
    const QString data = tree.path("home/.local/share/ru.krombiki.krombiki");
    const ProgramDirs dirs = ProgramDirsOf(tree.path("usr/bin"), data);
    EXPECT_EQ(dirs.files, data);
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_EQ(dirs.sounds, tree.path("usr/share/krombiki"));
}

}  // namespace
}  // namespace krb::ui
