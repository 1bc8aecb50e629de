#pragma once
// The sound cues: "s1.wav" when a run has vanished, "s2.wav" for a ball's
// step and each time the blinking ball shows again. A cue plays only when its
// file lies in the sound directory (any letter case) and the "Звуки" action
// is on; a play that fails turns it off until the player turns it on again.
// A missing file only means no sound.

#include <QByteArray>
#include <QString>
#include <memory>

#include "board/seams.h"
#include "sound/sound_player.h"

class QAction;

namespace krb::session {

// The full path of the file `name` in `dir`, matching letter case loosely
// ("S1.WAV" serves for "s1.wav"); empty when there is no such file.
QString FindCueFile(const QString& dir, const QString& name);

// The cue logic: exists? sound on? play; a failed play, known at once or
// later, turns the sound off.
class CueSounds : public krb::SoundCues {
public:
    // `toggle` is the checkable "Звуки" action: checked while the sound is on.
    CueSounds(QString soundDir, sound::SoundPlayer& player, QAction& toggle);
    CueSounds(const CueSounds&) = delete;
    CueSounds& operator=(const CueSounds&) = delete;
    void cue(krb::Cue cue) override;

private:
    // Where a cue's file lies when its name is written as the game writes
    // it: the usual case, checked with one look at the file system.
    struct Usual {
        QString path;
        QByteArray native;
    };
    Usual usual_[2];  // by cue

    QString soundDir_;
    sound::SoundPlayer& player_;
    QAction& toggle_;
    std::shared_ptr<CueSounds*> alive_ = std::make_shared<CueSounds*>(this);  // as long as the cues are
};

}  // namespace krb::session
