#pragma once
// What plays the game's sound files: the desktop's sound server for the
// game, a stand-in for the tests.

#include <QString>
#include <functional>

namespace krb::sound {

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

}  // namespace krb::sound
