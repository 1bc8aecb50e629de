#pragma once
// The game's sound output.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <thread>

#include "sound/sound_player.h"

namespace krb::sound {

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

}  // namespace krb::sound
