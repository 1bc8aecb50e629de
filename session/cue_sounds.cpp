#include "session/cue_sounds.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <utility>

namespace krb::session {

QString FindCueFile(const QString& dir, const QString& name) {
    const QDir d(dir);
    const QFileInfo exact(d.filePath(name));
    if (exact.isFile()) return exact.absoluteFilePath();
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.absoluteFilePath(entry);
    }
    return QString();
}

CueSounds::CueSounds(QString soundDir, sound::SoundPlayer& player, QAction& toggle)
    : soundDir_(std::move(soundDir)), player_(player), toggle_(toggle) {
    for (const krb::Cue cue : {krb::Cue::Removal, krb::Cue::Step}) {
        Usual& usual = usual_[static_cast<int>(cue)];
        usual.path = QDir(soundDir_).absoluteFilePath(QString::fromLatin1(krb::CueFileName(cue)));
        usual.native = QFile::encodeName(usual.path);
    }
    // The player may outlive the cues (the program's player outlives its
    // window), and the cues the player: neither tells the other it goes.
    player_.setFailureListener([alive = std::weak_ptr<CueSounds*>(alive_), &toggle] {
        if (!alive.expired()) toggle.setChecked(false);
    });
}

void CueSounds::cue(krb::Cue cue) {
    if (!toggle_.isChecked()) return;
    // The file is looked for at every cue: one put there or taken away
    // while the game runs counts from the next cue on.
    const Usual& usual = usual_[static_cast<int>(cue)];
    struct stat file {};
    QString path;
    if (::stat(usual.native.constData(), &file) == 0 && S_ISREG(file.st_mode))
        path = usual.path;
    else
        path = FindCueFile(soundDir_, QString::fromLatin1(krb::CueFileName(cue)));
    if (path.isEmpty()) return;
    if (!player_.play(path)) toggle_.setChecked(false);
}

}  // namespace krb::session
