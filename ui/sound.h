#pragma once
// The sound cues: "s1.wav" when a run has vanished, "s2.wav" for a ball's
// step and each time the blinking ball shows again. A cue plays only when its
// file lies in the sound directory (any letter case) and the "Звуки" toggle is
// on; a play that fails turns the toggle off until the player turns it on
// again. A missing file only means no sound.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "board/seams.h"

namespace krb::ui {

// Plays a sound file without waiting for it to start or to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Hands the sound over; false when it is known at once that it cannot
    // play. A play handed over may still fail later: that is told to the
    // failure listener.
    virtual bool play(const QString& path) = 0;
    // Who hears of a play that failed after it was handed over; it is called
    // on the thread that plays, from its event loop. Empty: nobody.
    void setFailureListener(std::function<void()> listener) { failed_ = std::move(listener); }

protected:
    void reportFailure() {
        if (failed_) failed_();
    }

private:
    std::function<void()> failed_;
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

// The cue logic: exists? toggle on? play; a failed play, known at once or
// later, turns the toggle off.
class CueSounds : public krb::SoundCues {
public:
    CueSounds(QString soundDir, SoundPlayer& player, SoundSwitch& toggle);
    CueSounds(const CueSounds&) = delete;
    CueSounds& operator=(const CueSounds&) = delete;
    void cue(krb::Cue cue) override;

private:
    QString soundDir_;
    SoundPlayer& player_;
    SoundSwitch& toggle_;
    std::shared_ptr<CueSounds*> alive_ = std::make_shared<CueSounds*>(this);  // as long as the cues are
};

// Plays the cues through the desktop's sound server (PulseAudio, or
// PipeWire's PulseAudio service) from a thread of its own, so that no play
// ever waits for the server: play() puts the file into a short queue and
// returns. That thread loads the server's client library with the first cue
// (a game that plays no sound never loads it), connects, reads a file
// (libsndfile) into the server's sample cache when the server does not have
// it yet, and asks the server to play the cached sound, a short request the
// server mixes in.
//
// One play is with the server at a time. A cue that waits behind it for more
// than 100 ms is dropped, not played late, so a server that hangs leaves no
// backlog to burst out when it goes on. A play the server has not taken
// within a second counts as failed, and so does one it refuses, one that
// finds no server and one of a file that is no sound: the failure comes back
// through the event loop to the failure listener, once for all the plays
// handed over until then, and the connection is dropped; the next play
// connects afresh. The player's end does not wait for the server either.
class PulsePlayer : public SoundPlayer {
public:
    PulsePlayer();
    ~PulsePlayer() override;
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    bool play(const QString& path) override;

    struct Shared;  // between the caller's thread and the sound thread

private:
    void failed(std::uint64_t round);

    QObject inbox_;              // where the sound thread's failures arrive
    std::uint64_t round_ = 0;    // plays of one round fail together, once
    std::shared_ptr<Shared> shared_;  // made with the first play
    std::thread thread_;
};

}  // namespace krb::ui
