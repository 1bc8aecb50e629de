#include "program_dirs.h"

#include <QDir>
#include <QFileInfo>

#ifndef KRB_SHARE_FROM_BIN
#define KRB_SHARE_FROM_BIN "../share/krombiki"
#endif

namespace krb::ui {

QString InstalledShareFromBin() { return QStringLiteral(KRB_SHARE_FROM_BIN); }

ProgramDirs ProgramDirsOf(const QString& exeDir, const QString& dataDir) {
    const QString share = QDir(exeDir).filePath(InstalledShareFromBin());
    if (!QFileInfo(share).isDir()) return {exeDir, exeDir};
    // Should the folder not be made, saving there fails as it does in any
    // folder the player cannot write; the game itself goes on.
    if (!dataDir.isEmpty()) QDir().mkpath(dataDir);
    return {dataDir, QDir::cleanPath(share)};
}

}  // namespace krb::ui
