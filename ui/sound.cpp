#include "sound.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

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

CueSounds::CueSounds(QString programDir, SoundPlayer& player, SoundSwitch& toggle)
    : programDir_(std::move(programDir)), player_(player), toggle_(toggle) {
    player_.onLateFailure = [this] { toggle_.setOn(false); };
}

void CueSounds::cue(krb::Cue cue) {
    if (!toggle_.isOn()) return;
    const QString path = FindCueFile(programDir_, QString::fromLatin1(krb::CueFileName(cue)));
    if (path.isEmpty()) return;
    toggle_.setOn(player_.play(path));
}

QtSoundPlayer::QtSoundPlayer(std::function<bool()> hasOutput, QObject* parent)
    : QObject(parent), hasOutput_(std::move(hasOutput)) {
    if (!hasOutput_) hasOutput_ = [] { return !QMediaDevices::audioOutputs().isEmpty(); };
}

QSoundEffect* QtSoundPlayer::effectFor(const QString& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return *it;
    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
        if (effect->status() == QSoundEffect::Error && onLateFailure) onLateFailure();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effects_.insert(path, effect);
    return effect;
}

bool QtSoundPlayer::play(const QString& path) {
    if (!hasOutput_()) return false;
    QSoundEffect* effect = effectFor(path);
    if (effect->status() == QSoundEffect::Error) return false;
    effect->play();  // returns at once; a file still loading plays when it is ready
    return true;
}

}  // namespace krb::ui
