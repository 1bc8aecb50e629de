// Plays the game's cues the way the game's window plays them, through the
// game's own cue logic and player: from one precise timer on the event loop,
// each cue the moment its frame is due, every deadline counted from the start
// of the turn (a frame lasts 50 ms). For the test that listens to a real
// sound output; and it measures such a recording.
//
//   krb_e2e_cue DIR walk N      a ball travels N steps: the step cue with the
//                               frame of each step, 50, 100, ... ms in
//   krb_e2e_cue DIR blink N     a blinking ball shows itself again N times,
//                               every 400 ms, with the cue each time
//   krb_e2e_cue DIR removal     a run of five vanishes, a ball a frame from
//                               0 ms in, and the removal cue comes once the
//                               last ball has been gone its 50 ms
//   krb_e2e_cue measure RAW     of 16-bit mono 44.1 kHz samples: the peak, the
//                               energy and the number of separate sounds
//   krb_e2e_cue DIR stalled PID a tick; the sound server PID stopped (SIGSTOP)
//                               at 400 ms; six ticks from 410 ms, 50 ms apart,
//                               which the stopped server cannot take; the
//                               server going on (SIGCONT) at 1000 ms, when the
//                               last of them is 340 ms late; a tick at 1400 ms
//   krb_e2e_cue DIR twice       a tick, then "played", then another tick once
//                               a line comes on its input; then a second and
//                               more for a failure to be told
//
// DIR holds the cue files, as the game's sound directory does. After the cues
// the program waits until the sounds are over. It prints how many plays the
// cues asked for and how long the longest held the event loop; exit status 0
// when "Звуки" is still on at the end, 3 when a play failed and switched it
// off, 2 on bad use.

#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/seams.h"
#include "session/cue_sounds.h"
#include "sound/pulse_player.h"

namespace {

// "Звуки" as the game makes it: a checkable action, on.
class Toggle : public QAction {
public:
    Toggle() {
        setCheckable(true);
        setChecked(true);
    }
    bool isOn() const { return isChecked(); }
};

// Counts the plays the cue logic asks for, and how long each holds the loop.
class CountedPlayer : public krb::sound::SoundPlayer {
public:
    CountedPlayer() {
        real_.setFailureListener([this] { reportFailure(); });
    }
    bool play(const QString& path) override {
        QElapsedTimer held;
        held.start();
        const bool ok = real_.play(path);
        longestNs = std::max(longestNs, held.nsecsElapsed());
        ++plays;
        return ok;
    }
    int plays = 0;
    qint64 longestNs = 0;

private:
    krb::sound::PulsePlayer real_;
};

int Measure(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    double peak = 0, energy = 0;
    // A separate sound is a stretch of 5 ms blocks above 1 % of full scale
    // (RMS) with a quiet block before it.
    constexpr std::size_t kBlock = 44100 / 200;
    int sounds = 0;
    bool loud = false;
    for (std::size_t start = 0; start + kBlock <= samples.size(); start += kBlock) {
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

struct Frame {
    int atMs;
    krb::Cue cue;
};

}  // namespace

// The ticks of `stalled` and `twice`, each at its moment on the event loop.
int Stalled(const QString& dir, pid_t server) {
    CountedPlayer player;
    Toggle toggle;
    krb::session::CueSounds sounds(dir, player, toggle);
    auto at = [&](int ms, auto what) { QTimer::singleShot(ms, Qt::PreciseTimer, qApp, what); };
    auto tick = [&] { sounds.cue(krb::Cue::Step); };
    at(0, tick);
    at(400, [&] { kill(server, SIGSTOP); });
    for (int k = 0; k < 6; ++k) at(410 + 50 * k, tick);
    at(1000, [&] { kill(server, SIGCONT); });
    at(1400, tick);
    at(1900, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    std::printf("%d plays, toggle %s\n", player.plays, toggle.isOn() ? "on" : "off");
    return toggle.isOn() ? 0 : 3;
}

int Twice(const QString& dir) {
    CountedPlayer player;
    Toggle toggle;
    krb::session::CueSounds sounds(dir, player, toggle);
    sounds.cue(krb::Cue::Step);
    QTimer::singleShot(300, [] {
        std::printf("played\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        char line[16];
        [[maybe_unused]] const ssize_t n = read(STDIN_FILENO, line, sizeof line);
        sounds.cue(krb::Cue::Step);
        // Longer than the server has to take a play.
        QTimer::singleShot(1500, [] { QCoreApplication::quit(); });
    });
    QCoreApplication::exec();
    std::printf("%d plays, toggle %s\n", player.plays, toggle.isOn() ? "on" : "off");
    return toggle.isOn() ? 0 : 3;
}

int main(int argc, char** argv) {
    // The game's "Звуки" is an action, which needs Qt's GUI; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) return Measure(argv[2]);
    if (argc == 4 && std::strcmp(argv[2], "stalled") == 0)
        return Stalled(QString::fromLocal8Bit(argv[1]), static_cast<pid_t>(std::atoi(argv[3])));
    if (argc == 3 && std::strcmp(argv[2], "twice") == 0) return Twice(QString::fromLocal8Bit(argv[1]));
    const bool walk = argc == 4 && std::strcmp(argv[2], "walk") == 0;
    const bool blink = argc == 4 && std::strcmp(argv[2], "blink") == 0;
    const bool removal = argc == 3 && std::strcmp(argv[2], "removal") == 0;
    const int n = argc == 4 ? std::atoi(argv[3]) : 0;
    if (!(walk || blink || removal) || (walk && (n < 1 || n > 20)) || (blink && (n < 1 || n > 20))) {
        std::fprintf(stderr, "usage: krb_e2e_cue DIR walk N | DIR blink N | DIR removal | DIR stalled PID | DIR twice | measure RAW\n");
        return 2;
    }

    std::vector<Frame> frames;
    if (walk) {
        for (int k = 1; k <= n; ++k) frames.push_back({50 * k, krb::Cue::Step});
    } else if (blink) {
        for (int k = 1; k <= n; ++k) frames.push_back({400 * k, krb::Cue::Step});
    } else {
        frames.push_back({250, krb::Cue::Removal});  // the fifth ball went at 200 ms
    }

    CountedPlayer player;
    Toggle toggle;
    krb::session::CueSounds sounds(QString::fromLocal8Bit(argv[1]), player, toggle);

    QElapsedTimer turn;
    turn.start();
    std::size_t next = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    auto arm = [&] {
        const qint64 left = next < frames.size() ? frames[next].atMs - turn.elapsed() : 1000;
        timer.start(static_cast<int>(std::max<qint64>(0, left)));
    };
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next == frames.size()) {
            QCoreApplication::quit();  // the sounds are over
            return;
        }
        if (turn.elapsed() >= frames[next].atMs) sounds.cue(frames[next++].cue);
        arm();
    });
    arm();
    QCoreApplication::exec();

    std::printf("%d plays for %zu cues, the longest held the loop %.2f ms, toggle %s\n", player.plays, frames.size(),
                player.longestNs / 1e6, toggle.isOn() ? "on" : "off");
    return toggle.isOn() ? 0 : 3;
}
