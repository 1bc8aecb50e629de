#pragma once
// A sound back end measured beside the game's: Qt Multimedia's sound effect.

#include <QAudioDevice>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "sound/sound_player.h"

namespace krb::bench {

// Qt Multimedia's sound effect, one per file. It reports no failure when
// there is no output at all, so the list of outputs is asked first.
class EffectPlayer : public sound::SoundPlayer {
public:
    bool play(const QString& path) override {
        if (QMediaDevices::audioOutputs().isEmpty()) return false;
        QSoundEffect*& effect = effects_[path];
        if (effect == nullptr) {
            effect = new QSoundEffect(&owner_);
            effect->setSource(QUrl::fromLocalFile(path));
        }
        if (effect->status() == QSoundEffect::Error) return false;
        effect->play();
        return true;
    }

private:
    QObject owner_;
    QHash<QString, QSoundEffect*> effects_;
};

}  // namespace krb::bench
