/*
 * Checks the path of a sound from a game event to the player. CueSounds needs both a file for the
 * cue and the switch on before it plays, and it turns the switch off when a play fails. A fake
 * player and switch cover that logic, then the real player runs against a socket that does not
 * exist. Last, the two built wave files are read back and measured.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "tests/ui/fake_player.h"
#include "ui/sound.h"

namespace krb::ui {
namespace {

// The bytes are written out when f goes out of scope and closes. ASSERT_TRUE leaves just this
// helper, not the test that called it. The short default content is enough for the lookup tests.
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
    // The answer is an absolute path spelled as on the disk, S2.WAV for a request of s2.wav; no
    // match, or no folder, gives an empty string.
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
    // The played field tells that the player was asked, not that it succeeded: in the second case
    // the play fails, yet the file was handed over.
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

TEST(CueSounds, EachCueItsOwnFileAndNoPlayWhileTheToggleIsOff) {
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
    player.result = false;
    cues.cue(krb::Cue::Step);
    EXPECT_FALSE(toggle.on);
    EXPECT_EQ(player.played.size(), 3);
    // The player would succeed again, so it is the toggle that holds the next cue back and keeps
    // the count at 3.
    player.result = true;
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 3) << "no play while the toggle is off";
    toggle.on = true;  // the player switches the sound on again
    cues.cue(krb::Cue::Step);
    EXPECT_EQ(player.played.size(), 4);
    EXPECT_TRUE(toggle.on);
}

// --- The player, with no sound server ---------------------------------------
// (With a real server the cues are recorded by the e2e sound test.)

class NoSoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("PULSE_SERVER");
        // qgetenv gives an empty array both for an unset and for an empty variable; this flag
        // keeps the two apart for TearDown. Both are read before the variable is overwritten.
        hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
        // A socket that is not there: the player finds no server, and none
        // is started for it.
        qputenv("PULSE_SERVER", ("unix:" + dir_.filePath("no-server")).toLocal8Bit());
    }
    // The environment belongs to the whole process, so it is put back for the tests that run
    // later.
    void TearDown() override {
        if (hadServer_) qputenv("PULSE_SERVER", saved_);
        else qunsetenv("PULSE_SERVER");
    }
    QTemporaryDir dir_;

private:
    QByteArray saved_;
    bool hadServer_ = false;
};

TEST_F(NoSoundServer, EveryPlayFails) {
    CanberraPlayer player;
    const QString tick = QStringLiteral(KRB_BIN_DIR "/s2.wav");
    EXPECT_FALSE(player.play(tick));
    EXPECT_FALSE(player.play(tick)) << "a second try connects afresh, and fails the same way";
}

TEST_F(NoSoundServer, TheFirstCueSwitchesTheSoundOff) {
    // Copied in capitals, so the cue also passes through the lookup that ignores letter case.
    // Without the file the toggle would stay on, since no play would be tried.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRB_BIN_DIR "/s2.wav"), dir_.filePath("S2.WAV")));
    CanberraPlayer player;
    FakeSwitch toggle;
    CueSounds cues(dir_.path(), player, toggle);
    cues.cue(krb::Cue::Step);
    EXPECT_FALSE(toggle.on);
}

// --- The two sounds made at build time --------------------------------------

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Accepts just the plainest layout, a 44-byte header with fmt at 12 and data at 36; a file with
// another chunk between them is refused. When the answer is false, w may be partly filled.
bool ReadWav(const QString& path, Wav& w) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    // Neither lambda checks its offset, so the size test below has to come before their first use.
    // memcpy reads at any offset, aligned or not.
    auto u32 = [&](int at) { quint32 v; std::memcpy(&v, b.constData() + at, 4); return v; };
    auto u16 = [&](int at) { quint16 v; std::memcpy(&v, b.constData() + at, 2); return v; };
    if (b.size() < 44 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt ") return false;
    // The RIFF size leaves out the first 8 bytes, the data size the whole header: 100 bytes of
    // samples make a 144-byte file with 136 and 100 in these fields.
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
        // With one channel, 2205 samples at 44100 a second are 0.05 s, the longest the tick may
        // last.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        int peak = 0;
        // As an int the absolute value of -32768 is 32768, which 16 bits could not hold. The peak
        // must lie above 3276 and below 19660.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 10) << c.file << " is audible";
        EXPECT_LT(peak, 32767 * 6 / 10) << c.file << " is soft and never clips";
        // Starts and ends in silence, so it does not click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 200) << c.file;
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200) << c.file;
    }
}

}  // namespace
}  // namespace krb::ui
