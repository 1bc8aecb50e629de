#include "start/program_dirs.h"

#include <QDir>
#include <QFileInfo>

#ifndef KRB_SHARE_FROM_BIN
#define KRB_SHARE_FROM_BIN "../share/krombiki"
#endif

namespace krb::start {

QString InstalledShareFromBin() { return QStringLiteral(KRB_SHARE_FROM_BIN); }

QString PlayersDataDir(const QString& appId) {
    // Qt's own answer would take a relative XDG_DATA_HOME as it stands, and
    // put the player's files under whatever folder the game was started in.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdg)) return QDir::cleanPath(QDir(xdg).filePath(appId));
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home)) return QDir::cleanPath(QDir(home).filePath(QStringLiteral(".local/share/") + appId));
    return {};
}

ProgramDirs ProgramDirsOf(const QString& exeDir, const QString& dataDir) {
    const QString share = QDir(exeDir).filePath(InstalledShareFromBin());
    if (!QFileInfo(share).isDir()) return {exeDir, exeDir};
    // Should the folder not be made, saving there fails as it does in any
    // folder the player cannot write; the game itself goes on.
    if (!dataDir.isEmpty()) QDir().mkpath(dataDir);
    return {dataDir, QDir::cleanPath(share)};
}

}  // namespace krb::start
