#pragma once
// The sound cues: "s1.wav" when a run has vanished, "s2.wav" for a ball's
// step and each time the blinking ball shows again. A cue plays only when its
// file lies in the program's directory (any letter case) and the "Звуки"
// toggle is on; a play that fails turns the toggle off until the player
// turns it on again. A missing file only means no sound.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "seams.h"
#include "sound_mixer.h"

class QIODevice;
class QMediaDevices;
class QThread;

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

// The sound output as the player's worker thread drives it: it pulls the
// mixed samples (mono, 16 bits, kCueRate) from `source` on that thread.
// The real one is Qt Multimedia's audio sink; tests put in their own.
class CueOutput : public QObject {
    Q_OBJECT
public:
    // Opens the output and starts pulling; false when it cannot open.
    virtual bool start(QIODevice* source) = 0;
    // Stops pulling and closes the output.
    virtual void stop() = 0;
signals:
    // The output broke after it had started.
    void failed();
};

// Plays the cues through one audio output that runs on a thread of its own,
// so the sound goes on while the game's thread sleeps through a walk. A play
// only decodes the file (once per file, again when the file changes) and hands
// the samples to the mixer; it never waits for the output. The output opens
// with the first cue and closes after a stretch of silence, so an idle game
// keeps no stream open and a blinking ball keeps one.
//
// A play fails when there is no audio output at all or when the file is not a
// wave file we can play; an output that breaks later reports through
// onLateFailure, on the thread that made the player.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    // Makes the output, called on the worker thread.
    using OutputFactory = std::function<std::unique_ptr<CueOutput>()>;

    // `hasOutput` tells whether an audio output exists; by default the
    // outputs Qt Multimedia knows, asked once and again when they change.
    // `makeOutput` by default opens Qt Multimedia's default audio output.
    explicit QtSoundPlayer(std::function<bool()> hasOutput = {}, OutputFactory makeOutput = {},
                           QObject* parent = nullptr);
    ~QtSoundPlayer() override;
    bool play(const QString& path) override;

    // The silence after the last cue before the output closes.
    static constexpr int kCloseAfterSilenceMs = 1500;

private:
    struct Decoded {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const CueSamples> samples;  // null: the file is broken
    };
    bool outputExists();
    std::shared_ptr<const CueSamples> samplesOf(const QString& path);
    void startWorker();

    std::function<bool()> hasOutput_;
    OutputFactory makeOutput_;
    QMediaDevices* devices_ = nullptr;
    bool outputKnown_ = false;
    bool outputExists_ = false;
    QHash<QString, Decoded> decoded_;
    QThread* thread_ = nullptr;
    class Engine;
    Engine* engine_ = nullptr;   // lives on thread_
    CueMixer* mixer_ = nullptr;  // a child of engine_
};

}  // namespace krb::ui
