#pragma once
// The inside of the sound player: the wave files read by our own code, and the
// mixer that the audio output pulls its samples from.
//
// The cues are short (a 30 ms tick every 50 ms while a ball travels), and the
// game's one thread sleeps between the steps, so the samples must reach the
// output without that thread: the mixer is filled from it (only a short lock)
// and read by the output's own thread. Every cue keeps the time at which the
// game asked for it, and the mixer lays the cues out in the stream at those
// same distances, so the ticks of a walk stay apart as the steps are, however
// the output happens to fetch its blocks.

#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace krb::ui {

// The one format the game's sound output runs in; our own cue files are
// written in it, other files are converted on reading.
constexpr int kCueRate = 44100;  // frames per second, mono, signed 16 bits

using CueSamples = std::vector<std::int16_t>;

// The samples of a PCM wave file (16 bits, mono or stereo, any rate), as mono
// at kCueRate. Empty when the bytes are not such a file or hold no sound.
CueSamples DecodeWave(const QByteArray& bytes);

// Mixes the cues into one endless stream of mono 16-bit samples at kCueRate;
// silence where no cue sounds. The output reads it like a file that never
// ends (pull mode); add() may be called from any other thread meanwhile.
class CueMixer : public QIODevice {
public:
    // Monotonic nanoseconds; by default a steady clock. Tests pass their own.
    using Clock = std::function<std::int64_t()>;

    explicit CueMixer(Clock clock = {}, QObject* parent = nullptr);

    // Adds a cue, to sound at the distance from the cues before it at which
    // it was asked for (never in the part of the stream already read). True
    // when the mixer was idle: the output has to be started.
    bool add(std::shared_ptr<const CueSamples> samples);

    // When nothing is left to play and at least `frames` of silence have been
    // read since the last sound: goes idle and returns true (the output may
    // close). False otherwise, e.g. when a cue has just been added.
    bool goIdleAfterSilence(std::int64_t frames);

    // The output broke: drops every cue and goes idle.
    void dropAll();

    // Called on the reading thread, once, when the silence read since the last
    // sound first reaches `frames`: the moment to close the output.
    void setSilenceAlarm(std::int64_t frames, std::function<void()> alarm);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Voice {
        std::shared_ptr<const CueSamples> samples;
        std::int64_t start;  // frame of the stream where it begins
    };
    std::int64_t frameAt(std::int64_t ns) const;  // under the lock

    Clock clock_;
    mutable QMutex lock_;
    std::vector<Voice> voices_;
    bool running_ = false;
    std::int64_t next_ = 0;  // the next frame to be read
    // The stream's time line: frame `anchorFrame_` is read at `anchorNs_`.
    bool timed_ = false;
    std::int64_t anchorFrame_ = 0, anchorNs_ = 0, lastReadNs_ = 0, lastCueNs_ = 0;
    std::int64_t silent_ = 0;  // frames of silence read since the last sound
    std::int64_t alarmFrames_ = 0;
    bool alarmed_ = false;
    std::function<void()> alarm_;
};

}  // namespace krb::ui
