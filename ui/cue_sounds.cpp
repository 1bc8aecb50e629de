#include "ui/cue_sounds.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace krb::ui {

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

CueSounds::CueSounds(QString soundDir, SoundPlayer& player, SoundSwitch& toggle)
    : soundDir_(std::move(soundDir)), player_(player), toggle_(toggle) {
    // The player may outlive the cues (the program's player outlives its
    // window), and the cues the player: neither tells the other it goes.
    player_.setFailureListener([alive = std::weak_ptr<CueSounds*>(alive_), &toggle] {
        if (!alive.expired()) toggle.setOn(false);
    });
}

void CueSounds::cue(krb::Cue cue) {
    if (!toggle_.isOn()) return;
    const QString path = FindCueFile(soundDir_, QString::fromLatin1(krb::CueFileName(cue)));
    if (path.isEmpty()) return;
    if (!player_.play(path)) toggle_.setOn(false);
}

}  // namespace krb::ui
