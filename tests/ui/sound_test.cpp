#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <cmath>
#include <cstring>

#include "fake_player.h"
#include "sound.h"
#include "sound_mixer.h"

namespace krb::ui {
namespace {

void Touch(const QString& path, const QByteArray& bytes = "RIFF") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using test::FakePlayer;

class FakeSwitch : public SoundSwitch {
public:
    bool on = true;
    bool isOn() const override { return on; }
    void setOn(bool v) override { on = v; }
};

TEST(FindCueFile, LetterCaseDoesNotMatter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("s1.wav"));
    Touch(dir.filePath("S2.WAV"));
    QDir(dir.path()).mkdir("s3.wav");  // a directory is no sound file
    EXPECT_EQ(FindCueFile(dir.path(), "s1.wav"), QDir(dir.path()).absoluteFilePath("s1.wav"));
    EXPECT_EQ(FindCueFile(dir.path(), "S1.WAV"), QDir(dir.path()).absoluteFilePath("s1.wav"));
    EXPECT_EQ(FindCueFile(dir.path(), "s2.wav"), QDir(dir.path()).absoluteFilePath("S2.WAV"));
    EXPECT_TRUE(FindCueFile(dir.path(), "s3.wav").isEmpty());
    EXPECT_TRUE(FindCueFile(dir.path(), "s4.wav").isEmpty());
    EXPECT_TRUE(FindCueFile(dir.filePath("missing"), "s1.wav").isEmpty());
}

TEST(CueSounds, PlaysOnlyAnExistingFileWithTheToggleOnAndKeepsTheResult) {
    struct Case {
        const char* what;
        bool fileThere, toggleOn, playWorks;
        bool played, toggleAfter;
    };
    for (const Case& c : {
             Case{"plays and stays on", true, true, true, true, true},
             Case{"a failed play turns the toggle off", true, true, false, true, false},
             Case{"toggle off: no play", true, false, true, false, false},
             Case{"missing file: no sound, toggle stays on", false, true, true, false, true},
         }) {
        QTemporaryDir dir;
        if (c.fileThere) Touch(dir.filePath("s1.wav"));
        FakePlayer player;
        player.result = c.playWorks;
        FakeSwitch toggle;
        toggle.on = c.toggleOn;
        CueSounds cues(dir.path(), player, toggle);
        cues.cue(krb::Cue::Removal);
        EXPECT_EQ(!player.played.isEmpty(), c.played) << c.what;
        if (c.played) {
            EXPECT_EQ(player.played.front(), QDir(dir.path()).absoluteFilePath("s1.wav")) << c.what;
        }
        EXPECT_EQ(toggle.on, c.toggleAfter) << c.what;
    }
}

TEST(CueSounds, EachCueItsOwnFileAndALateFailureTurnsTheToggleOff) {
    QTemporaryDir dir;
    Touch(dir.filePath("s1.wav"));
    Touch(dir.filePath("s2.wav"));
    FakePlayer player;
    FakeSwitch toggle;
    CueSounds cues(dir.path(), player, toggle);
    cues.cue(krb::Cue::Step);
    cues.cue(krb::Cue::Removal);
    ASSERT_EQ(player.played.size(), 2);
    EXPECT_TRUE(player.played[0].endsWith("/s2.wav"));
    EXPECT_TRUE(player.played[1].endsWith("/s1.wav"));
    EXPECT_TRUE(toggle.on);
    ASSERT_TRUE(player.onLateFailure);
    player.onLateFailure();  // the file turned out broken after the play began
    EXPECT_FALSE(toggle.on);
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 2) << "no play while the toggle is off";
    toggle.on = true;  // the player switches the sound on again
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 3);
}

TEST(QtSoundPlayer, NoAudioOutputIsAFailedPlay) {
    QTemporaryDir dir;
    Touch(dir.filePath("s1.wav"));
    QtSoundPlayer player([] { return false; });
    EXPECT_FALSE(player.play(dir.filePath("s1.wav")));
}

TEST(QtSoundPlayer, ABrokenFileFailsWhenItHasBeenRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s1.wav");
    Touch(path, QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
    QtSoundPlayer player([] { return true; });
    int lateFailures = 0;
    player.onLateFailure = [&] { ++lateFailures; };
    const bool started = player.play(path);
    // Either the play is refused at once, or the failure follows once the file is read.
    if (started) {
        QTRY_COMPARE_WITH_TIMEOUT(lateFailures, 1, 3000);
    }
    EXPECT_FALSE(player.play(path)) << "a file known to be broken is not played again";
}

// --- The two sounds made at build time --------------------------------------

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

bool ReadWav(const QString& path, Wav& w) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    auto u32 = [&](int at) { quint32 v; std::memcpy(&v, b.constData() + at, 4); return v; };
    auto u16 = [&](int at) { quint16 v; std::memcpy(&v, b.constData() + at, 2); return v; };
    if (b.size() < 44 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt ") return false;
    if (u32(4) != static_cast<quint32>(b.size() - 8)) return false;
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    if (b.mid(36, 4) != "data" || u32(40) != static_cast<quint32>(b.size() - 44)) return false;
    w.samples.resize(static_cast<std::size_t>((b.size() - 44) / 2));
    std::memcpy(w.samples.data(), b.constData() + 44, w.samples.size() * 2);
    return true;
}

TEST(GeneratedSounds, ShortCleanPcmBesideTheGame) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    };
    // A step comes every 50 ms: its tick must be over before the next one.
    for (const Case& c : {Case{"s1.wav", 0.2, 1.0}, Case{"s2.wav", 0.005, 0.05}}) {
        Wav w;
        ASSERT_TRUE(ReadWav(QStringLiteral(KRB_BIN_DIR "/") + c.file, w)) << c.file;
        EXPECT_EQ(w.format, 1) << c.file;
        EXPECT_EQ(w.channels, 1) << c.file;
        EXPECT_EQ(w.rate, 44100) << c.file;
        EXPECT_EQ(w.bits, 16) << c.file;
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 10) << c.file << " is audible";
        EXPECT_LT(peak, 32767 * 6 / 10) << c.file << " is soft and never clips";
        // Starts and ends in silence, so it does not click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 200) << c.file;
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200) << c.file;
    }
}

TEST(GeneratedSounds, QtMultimediaLoadsThem) {
    for (const char* file : {"s1.wav", "s2.wav"}) {
        QSoundEffect effect;
        effect.setSource(QUrl::fromLocalFile(QStringLiteral(KRB_BIN_DIR "/") + file));
        QTRY_VERIFY_WITH_TIMEOUT(effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error,
                                 3000);
        EXPECT_EQ(effect.status(), QSoundEffect::Ready) << file;
    }
}


// --- Reading wave files -------------------------------------------------------

// A wave file: RIFF header, a format chunk, optional chunks before the
// samples, the data chunk. `dataSize` < 0: the true size.
QByteArray MakeWav(int format, int channels, int rate, int bits, const std::vector<int16_t>& samples,
                   const QByteArray& before = {}, qint64 dataSize = -1, int align = -1) {
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xffff));
        u16(b, quint16(v >> 16));
    };
    QByteArray data;
    for (int16_t v : samples) u16(data, quint16(v));
    QByteArray fmt;
    u16(fmt, quint16(format));
    u16(fmt, quint16(channels));
    u32(fmt, quint32(rate));
    u32(fmt, quint32(rate * channels * bits / 8));
    u16(fmt, quint16(align >= 0 ? align : channels * bits / 8));
    u16(fmt, quint16(bits));
    if (format == 0xfffe) {  // the extended format, its sub-format PCM
        u16(fmt, 22);
        u16(fmt, quint16(bits));
        u32(fmt, 0);
        u16(fmt, 1);
        fmt.append(QByteArray(14, '\0'));
    }
    QByteArray body = "WAVEfmt ";
    u32(body, quint32(fmt.size()));
    body += fmt + before + "data";
    u32(body, quint32(dataSize >= 0 ? dataSize : data.size()));
    body += data;
    QByteArray file = "RIFF";
    u32(file, quint32(body.size()));
    return file + body;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray c(id, 4);
    const auto n = quint32(body.size());
    c.append(char(n & 0xff)).append(char((n >> 8) & 0xff)).append(char((n >> 16) & 0xff)).append(char(n >> 24));
    c += body;
    if (body.size() % 2) c.append('\0');
    return c;
}

TEST(DecodeWave, OurOwnCuesComeOutSampleForSample) {
    for (const char* file : {"s1.wav", "s2.wav"}) {
        Wav w;
        ASSERT_TRUE(ReadWav(QStringLiteral(KRB_BIN_DIR "/") + file, w)) << file;
        QFile f(QStringLiteral(KRB_BIN_DIR "/") + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const CueSamples decoded = DecodeWave(f.readAll());
        EXPECT_EQ(decoded.size(), w.samples.size()) << file;
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), w.samples.begin(), w.samples.end())) << file;
    }
}

TEST(DecodeWave, OtherLayoutsAreConvertedToTheGamesFormat) {
    struct Case {
        const char* what;
        QByteArray bytes;
        CueSamples expected;
    };
    const std::vector<int16_t> ramp = {0, 100, 200, -300};
    for (const Case& c : {
             Case{"mono at the game's rate", MakeWav(1, 1, 44100, 16, ramp), {0, 100, 200, -300}},
             Case{"stereo: the mean of the two sides", MakeWav(1, 2, 44100, 16, {100, 300, -100, -301, 32767, 32767}),
                  {200, -200, 32767}},
             Case{"half the rate: twice the samples, straight lines between",
                  MakeWav(1, 1, 22050, 16, {0, 100, 200, 300}), {0, 50, 100, 150, 200, 250, 300, 300}},
             Case{"the extended format with PCM inside", MakeWav(0xfffe, 1, 44100, 16, ramp), {0, 100, 200, -300}},
             Case{"other chunks before the samples, one of odd length",
                  MakeWav(1, 1, 44100, 16, ramp, Chunk("LIST", "abc") + Chunk("fact", "wxyz")), {0, 100, 200, -300}},
             Case{"a data size past the end is cut at the end", MakeWav(1, 1, 44100, 16, ramp, {}, 1000),
                  {0, 100, 200, -300}},
         }) {
        EXPECT_EQ(DecodeWave(c.bytes), c.expected) << c.what;
    }
}

TEST(DecodeWave, WhatWeCannotPlayGivesNoSamples) {
    const std::vector<int16_t> some = {1, 2, 3, 4};
    QByteArray noData = MakeWav(1, 1, 44100, 16, some);
    noData.replace("data", "junk");
    QByteArray noFormat = MakeWav(1, 1, 44100, 16, some);
    noFormat.replace("fmt ", "junk");
    for (const auto& [what, bytes] : std::vector<std::pair<const char*, QByteArray>>{
             {"nothing", {}},
             {"a header only", "RIFF\x04\0\0\0WAVE"},
             {"not a wave", QByteArray("RIFF\x10\0\0\0AVI junkjunkjunk", 24)},
             {"text", "just some words, no sound at all"},
             {"no data chunk", noData},
             {"no format chunk", noFormat},
             {"no samples", MakeWav(1, 1, 44100, 16, {})},
             {"8 bits", MakeWav(1, 1, 44100, 8, some)},
             {"24 bits", MakeWav(1, 1, 44100, 24, some)},
             {"floating point", MakeWav(3, 1, 44100, 32, some)},
             {"compressed", MakeWav(2, 1, 44100, 16, some)},
             {"three channels", MakeWav(1, 3, 44100, 16, {1, 2, 3, 4, 5, 6})},
             {"frames of the wrong size", MakeWav(1, 1, 44100, 16, some, {}, -1, 4)},
             {"no rate", MakeWav(1, 1, 0, 16, some)},
         }) {
        EXPECT_TRUE(DecodeWave(bytes).empty()) << what;
    }
}

// --- The mixer ----------------------------------------------------------------

constexpr std::int64_t kMs = 1'000'000;  // nanoseconds

class MixerTest : public ::testing::Test {
protected:
    std::int64_t now = 1000 * kMs;
    CueMixer mixer{[this] { return now; }};
    std::vector<int16_t> stream;  // everything read so far

    void Read(std::int64_t frames) {
        std::vector<int16_t> block(static_cast<std::size_t>(frames), 7);
        ASSERT_EQ(mixer.read(reinterpret_cast<char*>(block.data()), frames * 2), frames * 2);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    // Reads in blocks of `block` frames, one each `block` worth of time.
    void Play(std::int64_t untilNs, std::int64_t block = 882) {
        while (now < untilNs) {
            now += block * 1'000'000'000 / kCueRate;
            Read(block);
        }
    }
    static std::shared_ptr<const CueSamples> Cue(int16_t value, std::size_t frames) {
        return std::make_shared<const CueSamples>(frames, value);
    }
    // Frames where a sound begins after silence.
    std::vector<std::size_t> Onsets() const {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < stream.size(); ++i)
            if (stream[i] != 0 && (i == 0 || stream[i - 1] == 0)) at.push_back(i);
        return at;
    }
};

TEST_F(MixerTest, CuesKeepTheDistancesAtWhichTheyCameWhileTheOutputOpensLateAndReadsInBlocks) {
    // A walk: a tick every 50 ms. The output opens 60 ms after the first one
    // and fetches 20 ms blocks, two at a time and now and then late.
    const std::int64_t start = now;
    for (int step = 0; step < 6; ++step) {
        const std::int64_t due = start + step * 50 * kMs;
        if (step == 2) {
            now = start + 60 * kMs;
            Read(1764);  // the output's first fill
        }
        if (step >= 2) Play(due, 1764);
        now = due;
        mixer.add(Cue(1000, 441));  // a 10 ms tick
    }
    Play(now + 200 * kMs, 1764);
    const std::vector<std::size_t> onsets = Onsets();
    ASSERT_EQ(onsets.size(), 6u);
    for (std::size_t k = 1; k < onsets.size(); ++k) {
        const double apartMs = (onsets[k] - onsets[k - 1]) * 1000.0 / kCueRate;
        EXPECT_GE(apartMs, 50 * 0.95) << "tick " << k;
        EXPECT_LE(apartMs, 50 * 1.05 + 40) << "tick " << k;
    }
    EXPECT_EQ(onsets[0], 0u) << "the first cue starts the stream";
}

TEST_F(MixerTest, SilenceWhereNoCueSoundsAndOverlappingCuesAddUpWithoutWrapping) {
    Play(now + 10 * kMs);
    EXPECT_TRUE(std::all_of(stream.begin(), stream.end(), [](int16_t v) { return v == 0; }));
    stream.clear();
    mixer.add(Cue(30000, 100));
    mixer.add(Cue(30000, 100));
    mixer.add(Cue(-2000, 50));
    Read(200);
    ASSERT_EQ(stream.size(), 200u);
    EXPECT_EQ(stream[0], 32767) << "clipped, not wrapped round";
    EXPECT_EQ(stream[60], 32767);
    EXPECT_EQ(stream[150], 0);
    stream.clear();
    mixer.add(Cue(-30000, 10));
    mixer.add(Cue(-30000, 10));
    Read(10);
    EXPECT_EQ(stream[0], -32768);
}

TEST_F(MixerTest, AFreshCueNeverLandsInTheStreamAlreadyRead) {
    Play(now + 100 * kMs);
    // The output has fetched a block ahead; the cue goes right after it.
    now -= 5 * kMs;
    mixer.add(Cue(500, 20));
    stream.clear();
    Read(20);
    EXPECT_EQ(stream, CueSamples(20, 500));
}

TEST_F(MixerTest, GoesIdleOnlyAfterTheSilenceAndRingsItsAlarmOnce) {
    const std::int64_t quiet = kCueRate / 2;  // half a second
    int alarms = 0;
    mixer.setSilenceAlarm(quiet, [&] { ++alarms; });
    EXPECT_TRUE(mixer.add(Cue(100, 441))) << "idle at first: the output has to start";
    EXPECT_FALSE(mixer.add(Cue(100, 441))) << "running now";
    EXPECT_FALSE(mixer.goIdleAfterSilence(quiet)) << "cues still to play";
    Play(now + 400 * kMs);
    EXPECT_EQ(alarms, 0);
    EXPECT_FALSE(mixer.goIdleAfterSilence(quiet)) << "not yet half a second of silence";
    Play(now + 200 * kMs);
    EXPECT_EQ(alarms, 1);
    Play(now + 500 * kMs);
    EXPECT_EQ(alarms, 1) << "once per stretch of silence";
    mixer.add(Cue(100, 441));
    EXPECT_FALSE(mixer.goIdleAfterSilence(quiet)) << "a cue came just before the output was to close";
    Play(now + 600 * kMs);
    EXPECT_EQ(alarms, 2);
    EXPECT_TRUE(mixer.goIdleAfterSilence(quiet));
    EXPECT_TRUE(mixer.add(Cue(100, 441))) << "idle again: the next cue starts the output";
    mixer.dropAll();
    stream.clear();
    Read(441);
    EXPECT_TRUE(std::all_of(stream.begin(), stream.end(), [](int16_t v) { return v == 0; })) << "dropped";
}

// --- The player and its thread -------------------------------------------------

// What the fake output saw, shared with the test's thread.
struct Probe {
    QSemaphore mayStart;    // start() waits for it when `holdStart`
    QSemaphore pulledAll;   // released when start() has pulled its blocks
    bool holdStart = false;
    bool refuse = false;    // start() fails: the output cannot open
    bool breakLater = false;  // the output breaks just after it started
    int blocks = 50;        // of 10 ms, pulled in start()
    std::atomic<int> starts{0}, stops{0};
    std::atomic<bool> onOtherThread{true};
    QMutex lock;
    CueSamples pulled;
};

class FakeOutput : public CueOutput {
public:
    explicit FakeOutput(Probe& probe) : probe_(probe) {}
    bool start(QIODevice* source) override {
        ++probe_.starts;
        if (QThread::currentThread() == qApp->thread()) probe_.onOtherThread = false;
        if (probe_.holdStart) probe_.mayStart.acquire();
        if (probe_.refuse) return false;
        CueSamples got;
        for (int b = 0; b < probe_.blocks; ++b) {
            CueSamples block(441);
            if (source->read(reinterpret_cast<char*>(block.data()), 882) != 882) break;
            got.insert(got.end(), block.begin(), block.end());
        }
        {
            QMutexLocker locker(&probe_.lock);
            probe_.pulled.insert(probe_.pulled.end(), got.begin(), got.end());
        }
        probe_.pulledAll.release();
        if (probe_.breakLater) QMetaObject::invokeMethod(this, [this] { emit failed(); }, Qt::QueuedConnection);
        return true;
    }
    void stop() override { ++probe_.stops; }

private:
    Probe& probe_;
};

QtSoundPlayer::OutputFactory FakeOutputs(Probe& probe) {
    return [&probe] { return std::make_unique<FakeOutput>(probe); };
}

CueSamples DecodedCue(const char* file) {
    QFile f(QStringLiteral(KRB_BIN_DIR "/") + file);
    return f.open(QIODevice::ReadOnly) ? DecodeWave(f.readAll()) : CueSamples();
}

TEST(QtSoundPlayer, APlayReturnsAtOnceAndTheSoundReachesTheOutputWhileTheGameSleeps) {
    Probe probe;
    probe.holdStart = true;
    QtSoundPlayer player([] { return true; }, FakeOutputs(probe));
    int lateFailures = 0;
    player.onLateFailure = [&] { ++lateFailures; };
    // The output is still opening (held) when play returns: it does not wait.
    EXPECT_TRUE(player.play(QStringLiteral(KRB_BIN_DIR "/s2.wav")));
    probe.mayStart.release();
    // The game's thread only sleeps now, as through a walk; no events run.
    ASSERT_TRUE(probe.pulledAll.tryAcquire(1, 5000)) << "the output pulled nothing";
    EXPECT_EQ(probe.starts, 1);
    EXPECT_TRUE(probe.onOtherThread) << "the output runs on the player's own thread";
    const CueSamples tick = DecodedCue("s2.wav");
    ASSERT_FALSE(tick.empty());
    QMutexLocker locker(&probe.lock);
    ASSERT_GE(probe.pulled.size(), tick.size());
    EXPECT_TRUE(std::equal(tick.begin(), tick.end(), probe.pulled.begin())) << "the tick, sample for sample";
    EXPECT_TRUE(std::all_of(probe.pulled.begin() + static_cast<std::ptrdiff_t>(tick.size()), probe.pulled.end(),
                            [](int16_t v) { return v == 0; }))
        << "then silence";
    EXPECT_EQ(lateFailures, 0);
}

TEST(QtSoundPlayer, NoOutputOrAFileWeCannotPlayIsAFailedPlayAndOpensNothing) {
    QTemporaryDir dir;
    const QString good = QStringLiteral(KRB_BIN_DIR "/s2.wav");
    Touch(dir.filePath("text.wav"), "no sound in here");
    Touch(dir.filePath("24bit.wav"), MakeWav(1, 1, 44100, 24, {1, 2, 3, 4, 5, 6}));
    QDir(dir.path()).mkdir("folder.wav");
    struct Case {
        const char* what;
        bool outputThere;
        QString path;
    };
    for (const Case& c : {
             Case{"no audio output", false, good},
             Case{"not a wave file", true, dir.filePath("text.wav")},
             Case{"a wave we cannot play", true, dir.filePath("24bit.wav")},
             Case{"a directory", true, dir.filePath("folder.wav")},
             Case{"no file", true, dir.filePath("gone.wav")},
         }) {
        Probe probe;
        QtSoundPlayer player([&] { return c.outputThere; }, FakeOutputs(probe));
        EXPECT_FALSE(player.play(c.path)) << c.what;
        EXPECT_FALSE(player.play(c.path)) << c.what << ", again";
        QTest::qWait(20);
        EXPECT_EQ(probe.starts, 0) << c.what;
    }
}

TEST(QtSoundPlayer, AFileThatChangesIsReadAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s2.wav");
    Touch(path, "broken");
    Probe probe;
    QtSoundPlayer player([] { return true; }, FakeOutputs(probe));
    EXPECT_FALSE(player.play(path));
    QFile::remove(path);
    Touch(path, MakeWav(1, 1, 44100, 16, std::vector<int16_t>(441, 1234)));
    EXPECT_TRUE(player.play(path)) << "repaired";
    ASSERT_TRUE(probe.pulledAll.tryAcquire(1, 5000));
    {
        QMutexLocker locker(&probe.lock);
        ASSERT_GE(probe.pulled.size(), 441u);
        EXPECT_EQ(probe.pulled[0], 1234) << "the new samples, not ones kept from before";
    }
    QFile::remove(path);
    Touch(path, "broken again, and longer than before");
    EXPECT_FALSE(player.play(path));
}

TEST(QtSoundPlayer, AnOutputThatBreaksOrCannotOpenTurnsTheToggleOffFromTheGamesThread) {
    for (const bool refuse : {true, false}) {
        const char* what = refuse ? "cannot open" : "breaks later";
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(QStringLiteral(KRB_BIN_DIR "/s2.wav"), dir.filePath("s2.wav")));
        Probe probe;
        probe.refuse = refuse;
        probe.breakLater = !refuse;
        QtSoundPlayer player([] { return true; }, FakeOutputs(probe));
        FakeSwitch toggle;
        CueSounds cues(dir.path(), player, toggle);
        bool onGamesThread = true;
        const auto toggleOff = player.onLateFailure;
        player.onLateFailure = [&] {
            onGamesThread = QThread::currentThread() == qApp->thread();
            toggleOff();
        };
        cues.cue(krb::Cue::Step);
        EXPECT_TRUE(toggle.on) << what << ": the play itself started";
        QTRY_VERIFY_WITH_TIMEOUT(!toggle.on, 5000);
        EXPECT_TRUE(onGamesThread) << what;
        // Switched on again, the next cue tries a new output.
        toggle.on = true;
        cues.cue(krb::Cue::Step);
        QTRY_COMPARE_WITH_TIMEOUT(probe.starts.load(), 2, 5000);
    }
}

TEST(QtSoundPlayer, TheOutputClosesAfterASilenceAndTheNextCueOpensItAgain) {
    Probe probe;
    // Pulls more than the silence that closes the output, in 10 ms blocks.
    probe.blocks = QtSoundPlayer::kCloseAfterSilenceMs / 10 + 20;
    QtSoundPlayer player([] { return true; }, FakeOutputs(probe));
    const QString tick = QStringLiteral(KRB_BIN_DIR "/s2.wav");
    ASSERT_TRUE(player.play(tick));
    QTRY_COMPARE_WITH_TIMEOUT(probe.stops.load(), 1, 5000);
    EXPECT_EQ(probe.starts, 1);
    ASSERT_TRUE(player.play(tick));
    QTRY_COMPARE_WITH_TIMEOUT(probe.starts.load(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(probe.stops.load(), 2, 5000);
}

}  // namespace
}  // namespace krb::ui
