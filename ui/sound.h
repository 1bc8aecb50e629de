#pragma once
// The sound cues: "s1.wav" when a run has vanished, "s2.wav" for a ball's
// step and each time the blinking ball shows again. A cue plays only when its
// file lies in the sound directory (any letter case) and the "Звуки" toggle is
// on; a play that fails turns the toggle off until the player turns it on
// again. A missing file only means no sound.

#include <QString>

#include "board/seams.h"

struct ca_context;

namespace krb::ui {

// Plays a sound file without waiting for it to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing; false when the sound could not be started.
    virtual bool play(const QString& path) = 0;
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
    CueSounds(QString soundDir, SoundPlayer& player, SoundSwitch& toggle);
    void cue(krb::Cue cue) override;

private:
    QString soundDir_;
    SoundPlayer& player_;
    SoundSwitch& toggle_;
};

// Plays the cues through the desktop's sound server with libcanberra. The
// first play of a file puts it into the server's sample cache; every play
// after that is one short request, and the server mixes the sound in. So the
// game keeps no audio stream open and runs no sound thread of its own, and a
// tick sounds at once however busy the game is.
//
// The connection opens with the first cue, so a game that plays no sound
// never loads the sound server's library. A play returns when the server has
// started the sound: it fails when there is no sound server, when the file is
// no sound the library can read, or when the server has gone; the next play
// after a failure connects afresh.
class CanberraPlayer : public SoundPlayer {
public:
    CanberraPlayer() = default;
    ~CanberraPlayer() override;
    CanberraPlayer(const CanberraPlayer&) = delete;
    CanberraPlayer& operator=(const CanberraPlayer&) = delete;

    bool play(const QString& path) override;

private:
    bool connect();
    void disconnect();

    ca_context* context_ = nullptr;
};

}  // namespace krb::ui
