// Plays the game's cues the way a game plays them, through the game's own
// rules, pauses and sound code, for the test that listens to a real sound
// output; and measures such a recording.
//
//   krb_e2e_cue DIR walk N      a ball travels N steps (N <= 9): a 50 ms pause
//                               blocks the thread before each step, the step cue
//                               follows each step
//   krb_e2e_cue DIR blink N     a selected ball blinks until it has shown
//                               itself again N times, with the cue each time
//   krb_e2e_cue DIR removal     a run of five vanishes ball by ball, then the
//                               removal cue
//   krb_e2e_cue measure RAW     of 16-bit mono 44.1 kHz samples: the peak, the
//                               energy and the number of separate sounds
//
// DIR holds the cue files, as the program's directory does. After the cues
// the program lets the event loop run until the sounds are over. It prints
// the number of cues the rules asked for; exit status 0 when "Звуки" is still
// on at the end, 3 when a play failed and switched it off, 2 on bad use.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game.h"
#include "pauser.h"
#include "random.h"
#include "sound.h"

namespace {

class Toggle : public krb::ui::SoundSwitch {
public:
    bool isOn() const override { return on_; }
    void setOn(bool on) override { on_ = on; }

private:
    bool on_ = true;
};

// Counts the cues the rules ask for and passes them on.
class CountedCues : public krb::SoundCues {
public:
    explicit CountedCues(krb::SoundCues& inner) : inner_(inner) {}
    void cue(krb::Cue cue) override {
        ++count;
        inner_.cue(cue);
    }
    int count = 0;

private:
    krb::SoundCues& inner_;
};

// Nothing to draw and no real timer: the blink's ticks come from the loop below.
class Quiet : public krb::BoardObserver, public krb::BlinkTimer, public krb::GameOverHandler {
public:
    void cellChanged(int, int) override {}
    void scoreChanged(const std::string&) override {}
    void setEnabled(bool on) override { on_ = on; }
    bool isEnabled() const override { return on_; }
    void gameOverStart(const std::string&) override {}

private:
    bool on_ = false;
};

// Runs the event loop, which is where the sound is fed to the output.
void RunEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

int Measure(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
    const std::size_t n = static_cast<std::size_t>(bytes.size()) / 2;
    double peak = 0, energy = 0;
    // A separate sound is a stretch of 5 ms blocks above 1 % of full scale
    // (RMS) with a quiet block before it.
    constexpr std::size_t kBlock = 44100 / 200;
    int sounds = 0;
    bool loud = false;
    for (std::size_t start = 0; start + kBlock <= n; start += kBlock) {
        double sum = 0;
        for (std::size_t i = start; i < start + kBlock; ++i) {
            const double v = samples[i] / 32768.0;
            peak = std::max(peak, std::abs(v));
            sum += v * v;
        }
        energy += sum;
        const bool now = std::sqrt(sum / kBlock) > 0.01;
        if (now && !loud) ++sounds;
        loud = now;
    }
    std::printf("%.6f %.6f %d\n", peak, energy, sounds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) return Measure(argv[2]);
    const bool walk = argc == 4 && std::strcmp(argv[2], "walk") == 0;
    const bool blink = argc == 4 && std::strcmp(argv[2], "blink") == 0;
    const bool removal = argc == 3 && std::strcmp(argv[2], "removal") == 0;
    const int n = argc == 4 ? std::atoi(argv[3]) : 0;
    if (!(walk || blink || removal) || (walk && (n < 1 || n > 9)) || (blink && (n < 1 || n > 20))) {
        std::fprintf(stderr,
                     "usage: krb_e2e_cue DIR walk N | DIR blink N | DIR removal | measure RAW\n");
        return 2;
    }

    krb::ui::QtSoundPlayer player;
    Toggle toggle;
    krb::ui::CueSounds sounds(QString::fromLocal8Bit(argv[1]), player, toggle);
    CountedCues cues(sounds);
    krb::ui::SleepPauser pauser;
    Quiet quiet;
    krb::StdRandom random;
    krb::SystemClock clock;
    krb::Game game(krb::GameSeams{&quiet, &pauser, &cues, &quiet, &random, &clock, &quiet});
    game.FillNearOffset();

    if (walk) {
        // A red ball in the top left cell, selected, sent n cells down.
        game.put(krb::PoleOf(1, 1), krb::kRed);
        game.PoleClick(krb::PoleOf(1, 1));
        game.MoveShar(krb::PoleOf(1, 1), static_cast<std::int16_t>(krb::PoleOf(1, 1 + n)));
    } else if (blink) {
        game.put(krb::PoleOf(5, 5), krb::kBlue);
        game.PoleClick(krb::PoleOf(5, 5));
        // The ticks of `Timer1`: hidden, shown again with the cue, and so on.
        for (int shown = 0; shown < n;) {
            RunEvents(200);
            const bool wasHidden = game.BlinkOff;
            game.Timer1Tick();
            if (wasHidden) ++shown;
        }
    } else {
        // Five green balls in the top row: the sweep clears them one by one.
        for (int c = 3; c <= 7; ++c) game.put(krb::PoleOf(c, 1), krb::kGreen);
        game.DelShar();
    }
    RunEvents(1000);

    std::printf("%d cues asked for, toggle %s\n", cues.count, toggle.isOn() ? "on" : "off");
    return toggle.isOn() ? 0 : 3;
}
