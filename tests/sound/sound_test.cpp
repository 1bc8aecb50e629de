#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/fake_player.h"
#include "session/cue_sounds.h"
#include "sound/pulse_player.h"

namespace krb::sound {
namespace {

void Touch(const QString& path, const QByteArray& bytes = "RIFF") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

using test::FakePlayer;

// "Звуки" as the game makes it: a checkable action, on. Counts the times it
// was turned off.
class FakeSwitch : public QAction {
public:
    int switchedOff = 0;
    FakeSwitch() {
        setCheckable(true);
        setChecked(true);
        connect(this, &QAction::toggled, [this](bool on) { switchedOff += on ? 0 : 1; });
    }
};

TEST(FindCueFile, LetterCaseDoesNotMatter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("s1.wav"));
    Touch(dir.filePath("S2.WAV"));
    QDir(dir.path()).mkdir("s3.wav");  // a directory is no sound file
    EXPECT_EQ(session::FindCueFile(dir.path(), "s1.wav"), QDir(dir.path()).absoluteFilePath("s1.wav"));
    EXPECT_EQ(session::FindCueFile(dir.path(), "S1.WAV"), QDir(dir.path()).absoluteFilePath("s1.wav"));
    EXPECT_EQ(session::FindCueFile(dir.path(), "s2.wav"), QDir(dir.path()).absoluteFilePath("S2.WAV"));
    EXPECT_TRUE(session::FindCueFile(dir.path(), "s3.wav").isEmpty());
    EXPECT_TRUE(session::FindCueFile(dir.path(), "s4.wav").isEmpty());
    EXPECT_TRUE(session::FindCueFile(dir.filePath("missing"), "s1.wav").isEmpty());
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
        toggle.setChecked(c.toggleOn);
        session::CueSounds cues(dir.path(), player, toggle);
        cues.cue(krb::Cue::Removal);
        EXPECT_EQ(!player.played.isEmpty(), c.played) << c.what;
        if (c.played) {
            EXPECT_EQ(player.played.front(), QDir(dir.path()).absoluteFilePath("s1.wav")) << c.what;
        }
        EXPECT_EQ(toggle.isChecked(), c.toggleAfter) << c.what;
    }
}

TEST(CueSounds, EachCueItsOwnFileAndNoPlayWhileTheToggleIsOff) {
    QTemporaryDir dir;
    Touch(dir.filePath("s1.wav"));
    Touch(dir.filePath("s2.wav"));
    FakePlayer player;
    FakeSwitch toggle;
    session::CueSounds cues(dir.path(), player, toggle);
    cues.cue(krb::Cue::Step);
    cues.cue(krb::Cue::Removal);
    ASSERT_EQ(player.played.size(), 2);
    EXPECT_TRUE(player.played[0].endsWith("/s2.wav"));
    EXPECT_TRUE(player.played[1].endsWith("/s1.wav"));
    EXPECT_TRUE(toggle.isChecked());
    player.result = false;
    cues.cue(krb::Cue::Step);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(player.played.size(), 3);
    player.result = true;
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 3) << "no play while the toggle is off";
    toggle.setChecked(true);  // the player switches the sound on again
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 4);
    EXPECT_TRUE(toggle.isChecked());
}

// The file is looked for at each cue, not once: one put there, taken away or
// renamed while the game runs counts from the next cue.
TEST(CueSounds, TheFileAsItIsAtEachCue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePlayer player;
    FakeSwitch toggle;
    session::CueSounds cues(dir.path(), player, toggle);
    const QString usual = QDir(dir.path()).absoluteFilePath("s2.wav");
    const QString upper = QDir(dir.path()).absoluteFilePath("S2.WAV");
    struct Step {
        const char* what;
        std::function<void()> change;
        QString played;  // empty: no play
    };
    const Step steps[] = {
        {"no file yet", [] {}, QString()},
        {"put there", [&] { Touch(usual); }, usual},
        {"taken away", [&] { QFile::remove(usual); }, QString()},
        {"back in capitals", [&] { Touch(upper); }, upper},
        {"a folder by the usual name beside it", [&] { QDir(dir.path()).mkdir("s2.wav"); }, upper},
        {"only the folder", [&] { QFile::remove(upper); }, QString()},
    };
    for (const Step& step : steps) {
        step.change();
        player.played.clear();
        cues.cue(krb::Cue::Step);
        EXPECT_EQ(player.played.isEmpty() ? QString() : player.played.front(), step.played) << step.what;
        EXPECT_TRUE(toggle.isChecked()) << step.what;
    }
}

// A play that fails after it was handed over switches the sound off too,
// until the player switches it on; once the cues are gone, nobody hears it.
TEST(CueSounds, AFailureToldLaterTurnsTheToggleOff) {
    QTemporaryDir dir;
    Touch(dir.filePath("s2.wav"));
    FakePlayer player;
    FakeSwitch toggle;
    {
        session::CueSounds cues(dir.path(), player, toggle);
        cues.cue(krb::Cue::Step);
        EXPECT_TRUE(toggle.isChecked()) << "handed over";
        player.failLater();
        EXPECT_FALSE(toggle.isChecked());
        cues.cue(krb::Cue::Step);
        EXPECT_EQ(player.played.size(), 1) << "no play while the toggle is off";
        toggle.setChecked(true);
        cues.cue(krb::Cue::Step);
        EXPECT_EQ(player.played.size(), 2);
        EXPECT_TRUE(toggle.isChecked());
    }
    player.failLater();
    EXPECT_TRUE(toggle.isChecked()) << "a failure after the cues have gone";
}

// --- The player against servers that do not play ---------------------------
// (With a real server the cues are recorded by the e2e sound tests.)

// Points the player at a socket of the test's own, and puts the setting back.
class SoundServerAddress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("PULSE_SERVER");
        hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
        socketPath_ = dir_.filePath("server");
        // Nothing there yet: the player finds no server, and none is started for it.
        qputenv("PULSE_SERVER", ("unix:" + socketPath_).toLocal8Bit());
    }
    void TearDown() override {
        if (hadServer_) qputenv("PULSE_SERVER", saved_);
        else qunsetenv("PULSE_SERVER");
    }
    QTemporaryDir dir_;
    QString socketPath_;

private:
    QByteArray saved_;
    bool hadServer_ = false;
};

// A sound server that takes every connection and then either never says a
// word (a server stopped or hung) or hangs up at once (a server that dies).
class MuteServer {
public:
    enum Mode { Silent, HangsUp };
    MuteServer(const QString& path, Mode mode) : mode_(mode) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        ok_ = listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(listener_, 16) == 0 && pipe2(stop_, O_CLOEXEC) == 0;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
    ~MuteServer() {
        if (thread_.joinable()) {
            [[maybe_unused]] const ssize_t n = write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : held_) close(fd);
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0) close(fd);
    }
    bool ok() const { return ok_; }
    int connections() const { return connections_; }

private:
    void serve() {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++connections_;
            if (mode_ == HangsUp) close(client);
            else held_.push_back(client);
        }
    }
    Mode mode_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool ok_ = false;
    std::atomic<int> connections_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// The game's player, counting the failures it tells the cues, at once or
// later: each one is the sound switched off.
class CountingPlayer : public SoundPlayer {
public:
    int failures = 0;
    CountingPlayer() {
        real_.setFailureListener([this] {
            ++failures;
            reportFailure();
        });
    }
    bool play(const QString& path) override {
        const bool ok = real_.play(path);
        failures += ok ? 0 : 1;
        return ok;
    }

private:
    PulsePlayer real_;
};

// Runs the event loop until `done` or `ms` have passed; the time it took, or -1.
template <class Done>
qint64 WaitUntil(int ms, Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return clock.elapsed();
}

// Cues every 50 ms, as a walk plays them, for `ms`; the longest a cue held the caller.
qint64 WalkFor(session::CueSounds& cues, int ms) {
    qint64 longest = 0;
    QElapsedTimer walk;
    walk.start();
    while (walk.elapsed() < ms) {
        QElapsedTimer held;
        held.start();
        cues.cue(krb::Cue::Step);
        longest = std::max(longest, held.elapsed());
        WaitUntil(50, [] { return false; });
    }
    return longest;
}

const QString kTick = QStringLiteral(KRB_BIN_DIR "/s2.wav");

TEST_F(SoundServerAddress, NoServerTheFirstCueSwitchesTheSoundOffSoon) {
    ASSERT_TRUE(QFile::copy(kTick, dir_.filePath("S2.WAV")));
    CountingPlayer player;
    FakeSwitch toggle;
    session::CueSounds cues(dir_.path(), player, toggle);
    cues.cue(krb::Cue::Step);
    const qint64 ms = WaitUntil(1000, [&] { return !toggle.isChecked(); });
    EXPECT_GE(ms, 0) << "no sound server, and the sound stayed on";
    EXPECT_EQ(player.failures, 1);
    toggle.setChecked(true);  // the player switches it on again: the next cue tries afresh, and fails the same way
    cues.cue(krb::Cue::Step);
    EXPECT_GE(WaitUntil(1000, [&] { return !toggle.isChecked(); }), 0);
}

// A server that takes the connection and never answers (stopped, hung): the
// cues never wait for it, each is dropped, the first play counts as failed
// after about a second, once for all of them; with the sound on again the
// player connects afresh.
TEST_F(SoundServerAddress, AServerThatNeverAnswersHoldsNoCueAndFailsWithinASecond) {
    MuteServer server(socketPath_, MuteServer::Silent);
    ASSERT_TRUE(server.ok());
    CountingPlayer player;
    FakeSwitch toggle;
    session::CueSounds cues(QStringLiteral(KRB_BIN_DIR), player, toggle);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    const qint64 longest = WalkFor(cues, 600);
    EXPECT_LT(longest, 100) << "a cue waited for the server";
    EXPECT_TRUE(toggle.isChecked()) << "failed before the server had its second";
    EXPECT_EQ(server.connections(), 1);
    ASSERT_GE(WaitUntil(1500, [&] { return !toggle.isChecked(); }), 0) << "the play the server never took did not fail";
    EXPECT_GE(sinceFirst.elapsed(), 900);
    EXPECT_LE(sinceFirst.elapsed(), 1600);
    WaitUntil(1500, [] { return false; });
    EXPECT_EQ(player.failures, 1) << "the failure is told once for every cue of the hang";

    toggle.setChecked(true);
    cues.cue(krb::Cue::Step);
    EXPECT_GE(WaitUntil(1000, [&] { return server.connections() == 2; }), 0) << "no new connection";
    EXPECT_GE(WaitUntil(1500, [&] { return !toggle.isChecked(); }), 0);
    EXPECT_EQ(player.failures, 2);
}

// A server that dies: told at once, not after a second.
TEST_F(SoundServerAddress, AServerThatHangsUpFailsAtOnce) {
    MuteServer server(socketPath_, MuteServer::HangsUp);
    ASSERT_TRUE(server.ok());
    PulsePlayer player;
    FakeSwitch toggle;
    session::CueSounds cues(QStringLiteral(KRB_BIN_DIR), player, toggle);
    cues.cue(krb::Cue::Step);
    const qint64 ms = WaitUntil(1500, [&] { return !toggle.isChecked(); });
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 500);
}

// The game's end does not wait for a server that never answers.
TEST_F(SoundServerAddress, ThePlayerGoesAtOnceWhileTheServerHangs) {
    MuteServer server(socketPath_, MuteServer::Silent);
    ASSERT_TRUE(server.ok());
    QElapsedTimer gone;
    {
        auto player = std::make_unique<PulsePlayer>();
        EXPECT_TRUE(player->play(kTick));
        ASSERT_GE(WaitUntil(1000, [&] { return server.connections() == 1; }), 0);
        gone.start();
    }
    EXPECT_LT(gone.elapsed(), 150);
}

// A failure that comes after the cues have gone (the window closed) reaches nobody.
TEST_F(SoundServerAddress, AFailureAfterTheCuesAreGoneIsDropped) {
    PulsePlayer player;
    FakeSwitch toggle;
    {
        session::CueSounds cues(QStringLiteral(KRB_BIN_DIR), player, toggle);
        cues.cue(krb::Cue::Step);
    }
    WaitUntil(500, [] { return false; });
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.switchedOff, 0);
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

}  // namespace
}  // namespace krb::sound
