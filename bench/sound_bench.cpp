// The sound back ends side by side, each driven as the game drives its cues:
// from a precise timer on the event loop, at the frame times of a turn
// (deadlines counted from the start of the turn), the cue played the moment
// its frame is due. Needs a PulseAudio server with a null output (bench/
// sound_bench.sh starts one and records its monitor with parec).
//
//   krb_sound_bench play BACKEND DIR       one turn's cues; prints the log
//   krb_sound_bench analyse RAW LOG DIR    counts and times the cues of the
//                                          turns in LOG in the recording RAW
//   krb_sound_bench blink BACKEND DIR S    processor time while a ball blinks
//                                          for S seconds (a tick every 400 ms)
//   krb_sound_bench exit BACKEND DIR       plays a tick, then quits, printing
//                                          quit_ns= (for krb_exit_bench)
//   krb_sound_bench fails BACKEND DIR      the first play's result; meant to
//                                          be run with no sound server
//   krb_sound_bench stall BACKEND DIR PID  a tick every 50 ms while the sound
//                                          server PID is stopped (SIGSTOP),
//                                          then again once it goes on: how
//                                          long each play holds the thread,
//                                          when the failure is told
//   krb_sound_bench list                   the back ends
//
// BACKEND: qsoundeffect (Qt Multimedia's sound effect), canberra (libcanberra's
// pulse driver and the server's sample cache, on the caller's thread),
// canberra-thread (the same on a thread of its own behind a short queue),
// pulse (plain libpulse on its threaded main loop, the caller waiting for the
// lock and each upload), pulse-async (the game's own player: libpulse's
// asynchronous calls on a thread of its own, the sample cache, libsndfile).
//
// How a cue's start is timed against its frame: the recording is of the null
// output's monitor, whose samples follow one another at exactly 44.1 kHz of
// the server's clock (the monotonic clock). Each turn begins and ends with a
// reference click played through a stream of this program's own, at a moment
// whose play time the server's own timing tells (now + the stream's latency
// as the server reports it). The first click's place in the recording pins
// the recording's clock to the monotonic clock; the second checks that the
// recording lost nothing in between. A cue's delay is then the place of its
// first sound in the recording, read as a time, less its frame time (less the
// few samples the file itself takes to rise above the threshold).

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <pulse/pulseaudio.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <csignal>
#include <sys/types.h>

#include "sound/pulse_player.h"
#include "bench/backend_canberra.h"
#include "bench/backend_pulse.h"
#include "bench/backend_qsoundeffect.h"

namespace {

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

constexpr int kRate = 44100;

std::unique_ptr<krb::sound::SoundPlayer> MakePlayer(const std::string& name) {
    if (name == "qsoundeffect") return std::make_unique<krb::bench::EffectPlayer>();
    if (name == "canberra") return std::make_unique<krb::bench::CanberraPlayer>();
    if (name == "canberra-thread") return std::make_unique<krb::bench::CanberraThreadPlayer>();
    if (name == "pulse") return std::make_unique<krb::bench::PlainPulsePlayer>();
    if (name == "pulse-async") return std::make_unique<krb::sound::PulsePlayer>();
    return nullptr;
}

// Counts the failures a player tells later, through the event loop.
struct FailureCount {
    explicit FailureCount(krb::sound::SoundPlayer& player) : player_(player) {
        player_.setFailureListener([this] {
            ++count;
            if (firstNs == 0) firstNs = MonotonicNs();
        });
    }
    ~FailureCount() { player_.setFailureListener({}); }
    int count = 0;
    long long firstNs = 0;

private:
    krb::sound::SoundPlayer& player_;
};

// --- The reference clicks --------------------------------------------------------

// A stream of silence of this program's own; click() puts a full-scale click
// into it and tells when its first sample reaches the output.
class Reference {
public:
    bool start() {
        loop_ = pa_threaded_mainloop_new();
        pa_threaded_mainloop_start(loop_);
        pa_threaded_mainloop_lock(loop_);
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "krb_sound_bench reference");
        pa_context_set_state_callback(context_, Signal, loop_);
        bool ok = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        while (ok && pa_context_get_state(context_) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) ok = false;
            else pa_threaded_mainloop_wait(loop_);
        }
        if (ok) {
            const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
            stream_ = pa_stream_new(context_, "reference", &format, nullptr);
            pa_stream_set_state_callback(stream_, [](pa_stream*, void* l) { Signal(nullptr, l); }, loop_);
            pa_stream_set_write_callback(stream_, [](pa_stream* s, size_t n, void* self) {
                static_cast<Reference*>(self)->feed(s, n);
            }, this);
            pa_buffer_attr attr{};
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength = kRate * 2 * 30 / 1000;
            attr.prebuf = static_cast<uint32_t>(-1);
            attr.minreq = kRate * 2 * 5 / 1000;
            attr.fragsize = static_cast<uint32_t>(-1);
            ok = pa_stream_connect_playback(stream_, nullptr, &attr,
                                            static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING |
                                                                           PA_STREAM_AUTO_TIMING_UPDATE |
                                                                           PA_STREAM_ADJUST_LATENCY),
                                            nullptr, nullptr) >= 0;
            while (ok && pa_stream_get_state(stream_) != PA_STREAM_READY) {
                if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) ok = false;
                else pa_threaded_mainloop_wait(loop_);
            }
        }
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

    ~Reference() {
        if (loop_ == nullptr) return;
        pa_threaded_mainloop_stop(loop_);
        if (stream_ != nullptr) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_free(loop_);
    }

    // Asks for a click; the play time of its first sample comes back (0 when
    // the server's timing could not tell), after at most 100 ms.
    long long click() {
        playNs_ = -1;
        want_ = true;
        for (int i = 0; i < 100 && playNs_.load() < 0; ++i) {
            timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
        return std::max(0LL, playNs_.load());
    }

private:
    static void Signal(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

    // On the stream's thread: silence, or the click at the front.
    void feed(pa_stream* s, size_t bytes) {
        std::vector<int16_t> block(bytes / 2, 0);
        if (want_.exchange(false)) {
            pa_usec_t latency = 0;
            int negative = 0;
            const long long now = MonotonicNs();
            if (pa_stream_get_latency(s, &latency, &negative) == 0 && !negative) {
                // 3 ms of full scale, its sign turning every 10 samples.
                for (size_t i = 0; i < std::min<size_t>(block.size(), kRate * 3 / 1000); ++i)
                    block[i] = (i / 10) % 2 ? -32000 : 32000;
                playNs_ = now + static_cast<long long>(latency) * 1000;
            } else {
                want_ = true;  // no timing yet: the next block
            }
        }
        pa_stream_write(s, block.data(), block.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> want_{false};
    std::atomic<long long> playNs_{-1};
};

// --- One turn's cues -------------------------------------------------------------

// The cues of a turn, at their frame times in milliseconds from its start: a
// walk of six steps, a blink shown again three times, a removal chime.
struct Planned {
    const char* kind;
    const char* file;
    int atMs;
};
const std::vector<Planned> kTurn = {
    {"walk", "s2.wav", 50},    {"walk", "s2.wav", 100},   {"walk", "s2.wav", 150},   {"walk", "s2.wav", 200},
    {"walk", "s2.wav", 250},   {"walk", "s2.wav", 300},   {"blink", "s2.wav", 600},  {"blink", "s2.wav", 1000},
    {"blink", "s2.wav", 1400}, {"chime", "s1.wav", 1700},
};
constexpr int kTurnEndMs = 2500;  // the second reference click

// Runs the loop until `deadlineNs`, as the game's own loop waits.
void RunUntil(long long deadlineNs) {
    const long long left = deadlineNs - MonotonicNs();
    if (left <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(left / 1000000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

int Play(const std::string& backend, const QString& dir) {
    std::unique_ptr<krb::sound::SoundPlayer> player = MakePlayer(backend);
    if (!player) return 2;
    FailureCount failures(*player);
    Reference reference;
    if (!reference.start()) {
        std::fprintf(stderr, "no sound server for the reference clicks\n");
        return 1;
    }
    RunUntil(MonotonicNs() + 250'000'000);  // the reference stream settles
    std::printf("run %s\n", backend.c_str());
    std::printf("ref %lld\n", reference.click());
    RunUntil(MonotonicNs() + 300'000'000);

    // The frames come from one precise timer, each deadline counted from
    // the turn's start; a cue is played when its frame is due.
    const long long start = MonotonicNs();
    size_t next = 0;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    frames.setSingleShot(true);
    QEventLoop loop;
    auto arm = [&] {
        if (next == kTurn.size()) {
            loop.quit();
            return;
        }
        const long long due = start + kTurn[next].atMs * 1000000LL;
        frames.start(static_cast<int>(std::max(0LL, (due - MonotonicNs() + 999999) / 1000000)));
    };
    QObject::connect(&frames, &QTimer::timeout, [&] {
        const long long due = start + kTurn[next].atMs * 1000000LL;
        if (MonotonicNs() < due) {  // a timer may come a little early
            arm();
            return;
        }
        const Planned& p = kTurn[next++];
        const long long before = MonotonicNs();
        const bool ok = player->play(dir + QLatin1Char('/') + QLatin1String(p.file));
        const long long after = MonotonicNs();
        std::printf("cue %s %lld %lld %d\n", p.kind, before, after - before, ok ? 1 : 0);
        arm();
    });
    arm();
    loop.exec();
    RunUntil(start + kTurnEndMs * 1000000LL);
    std::printf("ref %lld\n", reference.click());
    RunUntil(MonotonicNs() + 200'000'000);
    std::printf("failed %d\n", failures.count);
    std::printf("end\n");
    std::fflush(stdout);
    return 0;
}

// --- Reading the recording -----------------------------------------------------------

constexpr int kThreshold = 328;  // 1 % of full scale

std::vector<int16_t> ReadSamples(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    std::vector<int16_t> s(static_cast<size_t>(b.size() / 2));
    std::memcpy(s.data(), b.constData(), s.size() * 2);
    return s;
}

// The samples of a sound from the start of the file to its first sample
// above the threshold.
int RiseOf(const std::vector<int16_t>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(static_cast<int>(s[i])) > kThreshold) return static_cast<int>(i);
    return 0;
}

struct Onset {
    long long at;  // sample index
    int peak;      // over its first 3 ms
};

// Every start of a sound: a sample above the threshold after 5 ms below it.
std::vector<Onset> Onsets(const std::vector<int16_t>& s) {
    std::vector<Onset> found;
    long long quiet = kRate;  // samples below the threshold so far
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(static_cast<int>(s[i])) <= kThreshold) {
            ++quiet;
            continue;
        }
        if (quiet >= kRate * 5 / 1000) {
            int peak = 0;
            for (size_t k = i; k < std::min(s.size(), i + kRate * 3 / 1000); ++k)
                peak = std::max(peak, std::abs(static_cast<int>(s[k])));
            found.push_back({static_cast<long long>(i), peak});
        }
        quiet = 0;
    }
    return found;
}

double Energy(const std::vector<int16_t>& s, long long from, long long to) {
    double e = 0;
    for (long long i = std::max(0LL, from); i < std::min<long long>(to, static_cast<long long>(s.size())); ++i) {
        const double v = s[static_cast<size_t>(i)] / 32768.0;
        e += v * v;
    }
    return e;
}

struct Cue {
    std::string kind;
    long long frameNs, blockNs;
    bool ok;
};
struct Run {
    std::string backend;
    std::vector<long long> refs;
    std::vector<Cue> cues;
    int failedLater = 0;
};

std::vector<Run> ReadLog(const char* path) {
    std::vector<Run> runs;
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return runs;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        char word[32] = {}, kind[32] = {};
        long long a = 0, b = 0;
        int ok = 0;
        if (std::sscanf(line, "run %31s", word) == 1) {
            runs.push_back({word, {}, {}, 0});
        } else if (runs.empty()) {
            continue;
        } else if (std::sscanf(line, "failed %d", &ok) == 1) {
            runs.back().failedLater = ok;
        } else if (std::sscanf(line, "ref %lld", &a) == 1) {
            runs.back().refs.push_back(a);
        } else if (std::sscanf(line, "cue %31s %lld %lld %d", kind, &a, &b, &ok) == 4) {
            runs.back().cues.push_back({kind, a, b, ok != 0});
        }
    }
    std::fclose(f);
    return runs;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1) + 0.5)))];
}

// What one back end did over its runs.
struct Tally {
    int runs = 0, timed = 0, whole = 0, walkTicks = 0, blinkTicks = 0, chimes = 0, failedPlays = 0;
    std::vector<double> delays, blocks, clickErrors;
};

int Analyse(const char* rawPath, const char* logPath, const QString& dir) {
    const std::vector<int16_t> rec = ReadSamples(QString::fromLocal8Bit(rawPath));
    const std::vector<int16_t> tick = ReadSamples(dir + "/s2.wav"), chime = ReadSamples(dir + "/s1.wav");
    if (rec.empty() || tick.size() < 23 || chime.size() < 23) {
        std::fprintf(stderr, "nothing to analyse\n");
        return 1;
    }
    // The files' samples after their 44-byte headers.
    const std::vector<int16_t> tickSamples(tick.begin() + 22, tick.end()), chimeSamples(chime.begin() + 22, chime.end());
    const double chimeEnergy = Energy(chimeSamples, 0, static_cast<long long>(chimeSamples.size()));
    const std::vector<Onset> onsets = Onsets(rec);
    const std::vector<Run> runs = ReadLog(logPath);

    std::vector<std::string> order;
    std::map<std::string, Tally> tallies;
    std::vector<long long> refOnsets;
    for (const Onset& o : onsets)
        if (o.peak >= 29000) refOnsets.push_back(o.at);
    size_t nextRef = 0;
    for (const Run& run : runs) {
        if (!tallies.count(run.backend)) order.push_back(run.backend);
        Tally& t = tallies[run.backend];
        ++t.runs;
        const auto clicks =
            static_cast<size_t>(std::count_if(run.refs.begin(), run.refs.end(), [](long long v) { return v > 0; }));
        if (clicks != 2 || run.refs.size() != 2 || nextRef + 2 > refOnsets.size()) {
            std::printf("  %s: a run without its two reference clicks\n", run.backend.c_str());
            nextRef += clicks;
            continue;
        }
        const long long r1 = refOnsets[nextRef++], r2 = refOnsets[nextRef++];
        // Sample index <-> monotonic time, pinned at the first click.
        auto timeOf = [&](long long sample) { return run.refs[0] + (sample - r1) * 1000000000LL / kRate; };
        // The second click where the first one puts it: the measure's own
        // error (the server's timing as the clicks were made), and a check
        // that the recording lost nothing (that would be a fragment, 20 ms).
        const double clickMs = (timeOf(r2) - run.refs[1]) / 1e6;
        if (std::abs(clickMs) > 15) {
            std::printf("  %s: a run whose recording is %.1f ms off between its clicks: not timed\n",
                        run.backend.c_str(), clickMs);
            continue;
        }
        t.clickErrors.push_back(std::abs(clickMs));
        ++t.timed;
        // The sounds between the two clicks, other than the clicks, as times.
        std::vector<long long> heard;
        for (const Onset& o : onsets)
            if (o.at > r1 && o.at < r2 && o.peak < 29000) heard.push_back(o.at);
        // Each kind of cue has its stretch of the turn, up to the next kind's
        // first frame: the sounds heard there are counted against the cues
        // played there, and the k-th sound is the k-th cue's.
        const int rise[] = {RiseOf(tickSamples), RiseOf(chimeSamples)};
        int counted[3] = {0, 0, 0};
        for (size_t first = 0; first < run.cues.size();) {
            size_t end = first;
            while (end < run.cues.size() && run.cues[end].kind == run.cues[first].kind) ++end;
            const bool isChime = run.cues[first].kind == "chime";
            const long long from = run.cues[first].frameNs - 5'000'000;
            const long long to = end < run.cues.size() ? run.cues[end].frameNs - 5'000'000 : run.refs[1] - 5'000'000;
            std::vector<long long> here;
            for (long long at : heard) {
                const long long ns = timeOf(at - rise[isChime]);
                if (ns >= from && ns < to) here.push_back(at);
            }
            const int kind = isChime ? 2 : run.cues[first].kind == "blink" ? 1 : 0;
            for (size_t k = 0; k < end - first && k < here.size(); ++k) {
                const Cue& c = run.cues[first + k];
                t.delays.push_back((timeOf(here[k] - rise[isChime]) - c.frameNs) / 1e6);
                if (!isChime) {
                    ++counted[kind];
                    continue;
                }
                // The chime whole: its energy, no more and no less.
                const long long start = here[k] - rise[1];
                const double e = Energy(rec, start, start + static_cast<long long>(chimeSamples.size()) + kRate / 50);
                if (e >= 0.9 * chimeEnergy && e <= 1.1 * chimeEnergy) ++counted[kind];
            }
            if (here.size() > end - first) counted[kind] = -1000;  // more sounds than cues
            first = end;
        }
        for (const Cue& c : run.cues) {
            t.blocks.push_back(c.blockNs / 1e6);
            if (!c.ok) ++t.failedPlays;
        }
        t.failedPlays += run.failedLater;
        const int walk = std::max(0, counted[0]), blink = std::max(0, counted[1]), chimeOk = std::max(0, counted[2]);
        t.walkTicks += walk;
        t.blinkTicks += blink;
        t.chimes += chimeOk;
        if (walk == 6 && blink == 3 && chimeOk == 1) ++t.whole;
    }
    for (const std::string& name : order) {
        const Tally& t = tallies[name];
        std::printf("%-15s %d runs (%d timed): every cue sounded in %d; walk ticks %d/%d, blink ticks %d/%d, chime "
                    "whole %d/%d; failed plays %d\n",
                    name.c_str(), t.runs, t.timed, t.whole, t.walkTicks, t.timed * 6, t.blinkTicks, t.timed * 3,
                    t.chimes, t.timed, t.failedPlays);
        const double within = t.delays.empty() ? 0
                              : 100.0 * static_cast<double>(std::count_if(t.delays.begin(), t.delays.end(),
                                                                          [](double d) { return d <= 20; })) /
                                    static_cast<double>(t.delays.size());
        std::printf("%-15s sound starts after its frame: median %.1f ms, p95 %.1f ms, max %.1f ms (%.1f %% within "
                    "20 ms); play holds the thread: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                    name.c_str(), Percentile(t.delays, 0.5), Percentile(t.delays, 0.95), Percentile(t.delays, 1.0),
                    within, Percentile(t.blocks, 0.5), Percentile(t.blocks, 0.95), Percentile(t.blocks, 1.0));
        std::printf("%-15s (the measure's own error, the second click against the first: median %.1f ms, max "
                    "%.1f ms)\n",
                    name.c_str(), Percentile(t.clickErrors, 0.5), Percentile(t.clickErrors, 1.0));
    }
    return 0;
}

// --- Processor time, the exit and a failed play ------------------------------------------

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Blink(const std::string& backend, const QString& dir, int seconds) {
    std::unique_ptr<krb::sound::SoundPlayer> player = MakePlayer(backend);
    if (!player) return 2;
    const QString tick = dir + "/s2.wav";
    // The first tick opens whatever the back end opens; then the measure.
    if (!player->play(tick)) std::fprintf(stderr, "the first tick failed\n");
    RunUntil(MonotonicNs() + 400'000'000);
    const long long start = MonotonicNs();
    const double cpu = CpuSeconds();
    QTimer blink;
    blink.setTimerType(Qt::PreciseTimer);
    QObject::connect(&blink, &QTimer::timeout, [&] { player->play(tick); });
    blink.start(400);
    RunUntil(start + seconds * 1000000000LL);
    const double wall = (MonotonicNs() - start) / 1e9;
    std::printf("%-15s processor time while a ball blinks: %.3f %% of a core\n", backend.c_str(),
                100.0 * (CpuSeconds() - cpu) / wall);
    return 0;
}

int Exit(const std::string& backend, const QString& dir) {
    {
        std::unique_ptr<krb::sound::SoundPlayer> player = MakePlayer(backend);
        if (!player) return 2;
        player->play(dir + "/s2.wav");
        RunUntil(MonotonicNs() + 300'000'000);
        std::printf("quit_ns=%lld\n", MonotonicNs());
        std::fflush(stdout);
    }
    return 0;
}

int Fails(const std::string& backend, const QString& dir) {
    std::unique_ptr<krb::sound::SoundPlayer> player = MakePlayer(backend);
    if (!player) return 2;
    FailureCount failures(*player);
    const long long before = MonotonicNs();
    const bool ok = player->play(dir + "/s2.wav");
    const double ms = (MonotonicNs() - before) / 1e6;
    if (!ok) {
        std::printf("%-15s with no sound server the first play fails (%.1f ms)\n", backend.c_str(), ms);
        return 0;
    }
    // A player that does not wait tells the failure later.
    for (int i = 0; i < 150 && failures.count == 0; ++i) RunUntil(MonotonicNs() + 10'000'000);
    if (failures.count > 0)
        std::printf("%-15s with no sound server the first play fails, told %.1f ms later (the play held %.2f ms)\n",
                    backend.c_str(), (failures.firstNs - before) / 1e6, ms);
    else
        std::printf("%-15s with no sound server the first play reports success (%.1f ms)\n", backend.c_str(), ms);
    return 0;
}

// A tick every 50 ms for 2.5 s with the server stopped, then SIGCONT and a
// tick every 50 ms for 1 s more, the failures told switching the sound off
// and on again as the player would (on at once). Prints how long the plays
// held the thread, when the first failure was told, and whether plays were
// taken again once the server went on.
int Stall(const std::string& backend, const QString& dir, pid_t server) {
    std::unique_ptr<krb::sound::SoundPlayer> player = MakePlayer(backend);
    if (!player) return 2;
    FailureCount failures(*player);
    const QString tick = dir + "/s2.wav";
    player->play(tick);  // connected, the tick in the cache
    RunUntil(MonotonicNs() + 300'000'000);
    const int before = failures.count;
    std::vector<double> holds;
    auto ticks = [&](long long forNs) {
        const long long start = MonotonicNs();
        for (int k = 1; MonotonicNs() - start < forNs; ++k) {
            RunUntil(start + k * 50'000'000LL);
            const long long t0 = MonotonicNs();
            player->play(tick);
            holds.push_back((MonotonicNs() - t0) / 1e6);
        }
    };
    kill(server, SIGSTOP);
    const long long stopped = MonotonicNs();
    ticks(2'500'000'000LL);
    const int whileStopped = failures.count - before;
    const double toldMs = failures.firstNs ? (failures.firstNs - stopped) / 1e6 : -1;
    const double heldStopped = Percentile(holds, 1.0), p95Stopped = Percentile(holds, 0.95);
    kill(server, SIGCONT);
    RunUntil(MonotonicNs() + 300'000'000);
    const int afterStop = failures.count;
    holds.clear();
    ticks(1'000'000'000LL);
    RunUntil(MonotonicNs() + 1'200'000'000);
    std::printf("%-15s server stopped: plays hold the thread p95 %.2f ms, max %.2f ms; failure told %s",
                backend.c_str(), p95Stopped, heldStopped, whileStopped > 0 ? "" : "never");
    if (whileStopped > 0) std::printf("%.0f ms after the stop (%d told)", toldMs, whileStopped);
    std::printf("; after SIGCONT: plays hold max %.2f ms, %s\n", Percentile(holds, 1.0),
                failures.count == afterStop ? "taken again" : "still failing");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "list") {
        std::printf("qsoundeffect canberra canberra-thread pulse pulse-async\n");
        return 0;
    }
    if (mode == "play" && argc == 4) return Play(argv[2], QString::fromLocal8Bit(argv[3]));
    if (mode == "analyse" && argc == 5) return Analyse(argv[2], argv[3], QString::fromLocal8Bit(argv[4]));
    if (mode == "blink" && argc == 5) return Blink(argv[2], QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (mode == "exit" && argc == 4) return Exit(argv[2], QString::fromLocal8Bit(argv[3]));
    if (mode == "fails" && argc == 4) return Fails(argv[2], QString::fromLocal8Bit(argv[3]));
    if (mode == "stall" && argc == 5) return Stall(argv[2], QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr,
                 "usage: krb_sound_bench play|blink S|exit|fails BACKEND DIR | stall BACKEND DIR PID | analyse RAW LOG DIR\n");
    return 2;
}
