#include "sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QThread>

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

namespace {

// Qt Multimedia's audio sink on the default output, in the mixer's format.
class SinkOutput : public CueOutput {
public:
    ~SinkOutput() override { stop(); }

    bool start(QIODevice* source) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return false;
        QAudioFormat format;
        format.setSampleRate(kCueRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = new QAudioSink(device, format, this);
        // Qt's own buffer (about 150 ms) lets a tick trail its step by a
        // good part of the step's time; 100 ms asked for still rides out a
        // busy machine.
        sink_->setBufferSize(kCueRate * 2 / 10);
        sink_->start(source);
        if (Broken(sink_->error()) || sink_->state() == QAudio::StoppedState) return false;
        connect(sink_, &QAudioSink::stateChanged, this, [this] {
            if (sink_ != nullptr && Broken(sink_->error())) emit failed();
        });
        return true;
    }

    void stop() override {
        if (sink_ == nullptr) return;
        sink_->disconnect(this);
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }

private:
    // An underrun only means a late block; the output goes on.
    static bool Broken(QAudio::Error e) { return e != QAudio::NoError && e != QAudio::UnderrunError; }

    QAudioSink* sink_ = nullptr;
};

// A wave file larger than this is no cue; it is not read.
constexpr qint64 kMaxCueFileBytes = 16 * 1024 * 1024;

}  // namespace

// Owns the output and the mixer, on the worker thread.
class QtSoundPlayer::Engine : public QObject {
public:
    Engine(OutputFactory makeOutput, std::function<void()> reportFailure)
        : makeOutput_(std::move(makeOutput)), reportFailure_(std::move(reportFailure)), mixer_(new CueMixer({}, this)) {
        mixer_->setSilenceAlarm(static_cast<std::int64_t>(kCloseAfterSilenceMs) * kCueRate / 1000, [this] {
            QMetaObject::invokeMethod(this, [this] { closeIfSilent(); }, Qt::QueuedConnection);
        });
    }

    ~Engine() override {
        if (output_) output_->stop();
    }

    CueMixer* mixer() const { return mixer_; }

    // A cue came while the mixer was idle: open the output.
    void ensureRunning() {
        retired_.clear();
        if (output_) return;
        output_ = makeOutput_();
        if (!output_) {
            fail();
            return;
        }
        CueOutput* output = output_.get();
        connect(output, &CueOutput::failed, this, [this] { fail(); });
        // (An output that reported its failure while starting is gone already.)
        if (!output->start(mixer_) && output_.get() == output) fail();
    }

    // The player is going: close the output, and give the sound server a
    // moment to answer the close. Qt Multimedia tears its connection to the
    // server down when the program ends; an answer still under way then
    // aborts the program.
    void shutDown() {
        retired_.clear();
        if (!output_) return;
        output_->stop();
        output_.reset();
        QThread::msleep(50);
    }

    void closeIfSilent() {
        retired_.clear();
        if (!output_ || !mixer_->goIdleAfterSilence(static_cast<std::int64_t>(kCloseAfterSilenceMs) * kCueRate / 1000))
            return;
        output_->stop();
        output_.reset();
    }

private:
    void fail() {
        mixer_->dropAll();
        if (output_) {
            // It may be the output itself that is telling us, from inside its
            // own call: put it away now, destroy it on the next call.
            output_->disconnect(this);
            retired_.push_back(std::move(output_));
        }
        reportFailure_();
    }

    OutputFactory makeOutput_;
    std::function<void()> reportFailure_;
    CueMixer* mixer_;
    std::unique_ptr<CueOutput> output_;
    std::vector<std::unique_ptr<CueOutput>> retired_;
};

QtSoundPlayer::QtSoundPlayer(std::function<bool()> hasOutput, OutputFactory makeOutput, QObject* parent)
    : QObject(parent), hasOutput_(std::move(hasOutput)), makeOutput_(std::move(makeOutput)) {
    if (!makeOutput_) makeOutput_ = [] { return std::make_unique<SinkOutput>(); };
}

QtSoundPlayer::~QtSoundPlayer() {
    if (thread_ == nullptr) return;
    QMetaObject::invokeMethod(engine_, [e = engine_] { e->shutDown(); }, Qt::BlockingQueuedConnection);
    // The engine and its mixer go with the thread's end.
    thread_->quit();
    thread_->wait();
    delete thread_;
}

bool QtSoundPlayer::outputExists() {
    if (hasOutput_) return hasOutput_();
    if (devices_ == nullptr) {
        devices_ = new QMediaDevices(this);
        connect(devices_, &QMediaDevices::audioOutputsChanged, this, [this] { outputKnown_ = false; });
    }
    // An output once found is trusted until the list of outputs changes
    // (asking costs a millisecond, too much for every step of a walk). No
    // output is asked again each time: that happens only when the player has
    // just switched the sound back on, since a failed play switches it off.
    if (!outputKnown_ || !outputExists_) {
        outputExists_ = !QMediaDevices::audioOutputs().isEmpty();
        outputKnown_ = true;
    }
    return outputExists_;
}

std::shared_ptr<const CueSamples> QtSoundPlayer::samplesOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    // Decoded once, and again only when the file has changed.
    const auto known = decoded_.constFind(path);
    if (known != decoded_.constEnd() && known->size == size && known->modified == modified) return known->samples;
    if (size > kMaxCueFileBytes) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;  // not kept: it may be readable next time
    CueSamples samples = DecodeWave(file.readAll());
    Decoded d{size, modified, samples.empty() ? nullptr : std::make_shared<const CueSamples>(std::move(samples))};
    decoded_.insert(path, d);
    return d.samples;
}

void QtSoundPlayer::startWorker() {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("sound"));
    engine_ = new Engine(makeOutput_, [this] {
        QMetaObject::invokeMethod(
            this, [this] {
                if (onLateFailure) onLateFailure();
            },
            Qt::QueuedConnection);
    });
    mixer_ = engine_->mixer();
    engine_->moveToThread(thread_);
    connect(thread_, &QThread::finished, engine_, &QObject::deleteLater);
    thread_->start();
}

bool QtSoundPlayer::play(const QString& path) {
    if (!outputExists()) return false;
    std::shared_ptr<const CueSamples> samples = samplesOf(path);
    if (!samples) return false;
    if (thread_ == nullptr) startWorker();
    // Only a short lock here; the worker does the rest.
    if (mixer_->add(std::move(samples))) {
        QMetaObject::invokeMethod(engine_, [e = engine_] { e->ensureRunning(); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace krb::ui
