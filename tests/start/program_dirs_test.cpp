#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "start/program_dirs.h"

namespace krb::start {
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

// Sets or unsets an environment variable for as long as it lives.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        if (value == nullptr) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    ~EnvGuard() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The player's data folder by the XDG base directory rules: an absolute
// XDG_DATA_HOME, otherwise ~/.local/share; a relative or empty one is
// ignored, and without a HOME there is none.
TEST(ProgramDirs, ThePlayersDataFolderFollowsTheXdgRules) {
    struct Case {
        const char* what;
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        const char* folder;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME unset", nullptr, "/home/p", "/home/p/.local/share/ru.krombiki.krombiki"},
        {"an absolute XDG_DATA_HOME", "/data/p", "/home/p", "/data/p/ru.krombiki.krombiki"},
        {"an absolute XDG_DATA_HOME ending in a slash", "/data/p/", "/home/p", "/data/p/ru.krombiki.krombiki"},
        {"an empty XDG_DATA_HOME", "", "/home/p", "/home/p/.local/share/ru.krombiki.krombiki"},
        {"a relative XDG_DATA_HOME", "share", "/home/p", "/home/p/.local/share/ru.krombiki.krombiki"},
        {"a relative XDG_DATA_HOME with a dot", "./prefix/share", "/home/p",
         "/home/p/.local/share/ru.krombiki.krombiki"},
        {"no HOME, an absolute XDG_DATA_HOME", "/data/p", nullptr, "/data/p/ru.krombiki.krombiki"},
        {"no HOME", nullptr, nullptr, ""},
        {"an empty HOME", nullptr, "", ""},
        {"a relative HOME", "", "home/p", ""},
    };
    for (const Case& c : cases) {
        const EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        const EnvGuard home("HOME", c.home);
        EXPECT_EQ(PlayersDataDir("ru.krombiki.krombiki"), QString(c.folder)) << c.what;
    }
}

// An installed game with no data folder to name still starts, and makes
// nothing anywhere: its files folder is empty, which no save or records
// write takes.
TEST(ProgramDirs, WithoutADataFolderAnInstalledGameMakesNothing) {
    Tree tree{"usr/bin/krombiki", "usr/share/krombiki/s1.wav"};
    const EnvGuard xdg("XDG_DATA_HOME", nullptr);
    const EnvGuard home("HOME", nullptr);
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.path("usr/bin")));
    const ProgramDirs dirs = ProgramDirsOf(tree.path("usr/bin"), PlayersDataDir("ru.krombiki.krombiki"));
    QDir::setCurrent(here);
    EXPECT_TRUE(dirs.files.isEmpty());
    EXPECT_EQ(dirs.sounds, tree.path("usr/share/krombiki"));
    EXPECT_EQ(QDir(tree.path("usr/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"krombiki"});
}

}  // namespace
}  // namespace krb::start
