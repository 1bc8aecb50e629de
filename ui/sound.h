#pragma once
// The sound cues: "s1.wav" when a run has vanished, "s2.wav" for a ball's
// step and each time the blinking ball shows again. A cue plays only when its
// file lies in the program's directory (any letter case) and the "Звуки"
// toggle is on; a play that fails turns the toggle off until the player
// turns it on again. A missing file only means no sound.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

#include "seams.h"

class QSoundEffect;

namespace krb::ui {

// Plays a wave file without waiting for it to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing; false when the play cannot start.
    virtual bool play(const QString& path) = 0;
    // Called when a play that had started turns out to have failed (a broken
    // file is found broken only once it has been read).
    std::function<void()> onLateFailure;
};

// The "Звуки" toggle as the cues see it.
class SoundSwitch {
public:
    virtual ~SoundSwitch() = default;
    virtual bool isOn() const = 0;
    virtual void setOn(bool on) = 0;
};

// The full path of the file `name` in `dir`, matching letter case loosely
// ("S1.WAV" serves for "s1.wav"); empty when there is no such file.
QString FindCueFile(const QString& dir, const QString& name);

// The cue logic: exists? toggle on? play, and keep the result in the toggle.
class CueSounds : public krb::SoundCues {
public:
    CueSounds(QString programDir, SoundPlayer& player, SoundSwitch& toggle);
    void cue(krb::Cue cue) override;

private:
    QString programDir_;
    SoundPlayer& player_;
    SoundSwitch& toggle_;
};

// Plays through Qt Multimedia. A play fails when there is no audio output at
// all or when the file could not be loaded; a file found broken while it
// loads reports through onLateFailure.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    // `hasOutput` tells whether an audio output exists; by default it asks
    // QMediaDevices.
    explicit QtSoundPlayer(std::function<bool()> hasOutput = {}, QObject* parent = nullptr);
    bool play(const QString& path) override;

private:
    QSoundEffect* effectFor(const QString& path);

    std::function<bool()> hasOutput_;
    QHash<QString, QSoundEffect*> effects_;
};

}  // namespace krb::ui
