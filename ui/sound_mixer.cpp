#include "sound_mixer.h"

#include <QMutexLocker>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace krb::ui {

namespace {

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t S16(const QByteArray& b, qsizetype at) { return static_cast<std::int16_t>(U16(b, at)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xfffe;

}  // namespace

CueSamples DecodeWave(const QByteArray& b) {
    if (b.size() < 12 || std::memcmp(b.constData(), "RIFF", 4) != 0 || std::memcmp(b.constData() + 8, "WAVE", 4) != 0)
        return {};
    int channels = 0, rate = 0, bits = 0, align = 0;
    bool haveFormat = false;
    qsizetype dataAt = -1, dataSize = 0;
    // The chunks, each padded to an even length; writers often get the sizes
    // of the last one wrong, so a chunk is cut at the end of the file.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = std::min<qsizetype>(U32(b, at + 4), b.size() - (at + 8));
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16) {
            std::uint16_t format = U16(b, body);
            if (format == kExtensible && size >= 26) format = U16(b, body + 24);  // the sub-format's code
            if (format != kPcm) return {};
            channels = U16(b, body + 2);
            rate = static_cast<int>(std::min<std::uint32_t>(U32(b, body + 4), 1u << 30));
            align = U16(b, body + 12);
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data" && dataAt < 0) {
            dataAt = body;
            dataSize = size;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || dataAt < 0 || bits != 16 || (channels != 1 && channels != 2) || align != channels * 2 ||
        rate < 1000 || rate > 384000)
        return {};
    const qsizetype frames = dataSize / align;
    if (frames == 0) return {};

    auto frame = [&](qsizetype i) {  // one frame as mono
        const qsizetype at = dataAt + i * align;
        if (channels == 1) return static_cast<int>(S16(b, at));
        return (S16(b, at) + S16(b, at + 2)) / 2;
    };
    CueSamples out;
    if (rate == kCueRate) {
        out.resize(static_cast<std::size_t>(frames));
        for (qsizetype i = 0; i < frames; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(frame(i));
        return out;
    }
    // Another rate: straight lines between the file's samples. Good enough
    // for a cue, and it never overshoots.
    const auto n = static_cast<std::size_t>((static_cast<std::int64_t>(frames) * kCueRate + rate / 2) / rate);
    out.resize(std::max<std::size_t>(n, 1));
    const double step = static_cast<double>(rate) / kCueRate;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double pos = static_cast<double>(j) * step;
        const auto i = static_cast<qsizetype>(pos);
        const double frac = pos - static_cast<double>(i);
        const int a = frame(std::min(i, frames - 1));
        const int c = frame(std::min(i + 1, frames - 1));
        out[j] = static_cast<std::int16_t>(static_cast<double>(a) + (c - a) * frac);
    }
    return out;
}

CueMixer::CueMixer(Clock clock, QObject* parent) : QIODevice(parent), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
        };
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

std::int64_t CueMixer::frameAt(std::int64_t ns) const {
    return anchorFrame_ + (ns - anchorNs_) * kCueRate / 1'000'000'000;
}

bool CueMixer::add(std::shared_ptr<const CueSamples> samples) {
    if (!samples || samples->empty()) return false;
    const std::int64_t now = clock_();
    QMutexLocker locker(&lock_);
    if (!timed_) {
        // The first cue since the output opened: the stream starts with it,
        // and the cues after it keep their distances from it, however long
        // the output takes to open.
        timed_ = true;
        anchorFrame_ = next_;
        anchorNs_ = lastReadNs_ = now;
    }
    voices_.push_back({std::move(samples), std::max(frameAt(now), next_)});
    lastCueNs_ = now;
    silent_ = 0;
    alarmed_ = false;
    const bool wasIdle = !running_;
    running_ = true;
    return wasIdle;
}

bool CueMixer::goIdleAfterSilence(std::int64_t frames) {
    QMutexLocker locker(&lock_);
    if (!voices_.empty() || silent_ < frames) return false;
    running_ = false;
    timed_ = false;
    return true;
}

void CueMixer::dropAll() {
    QMutexLocker locker(&lock_);
    voices_.clear();
    running_ = false;
    timed_ = false;
}

void CueMixer::setSilenceAlarm(std::int64_t frames, std::function<void()> alarm) {
    QMutexLocker locker(&lock_);
    alarmFrames_ = frames;
    alarm_ = std::move(alarm);
    alarmed_ = false;
}

qint64 CueMixer::bytesAvailable() const {
    // There is always more: silence when no cue sounds.
    return QIODevice::bytesAvailable() + kCueRate * 2;
}

qint64 CueMixer::readData(char* data, qint64 maxSize) {
    const std::int64_t frames = maxSize / 2;
    if (frames <= 0) return 0;
    const std::int64_t now = clock_();
    std::vector<std::int32_t> sum(static_cast<std::size_t>(frames), 0);
    std::function<void()> alarm;
    {
        QMutexLocker locker(&lock_);
        const std::int64_t begin = next_, end = next_ + frames;
        bool sounded = false;
        for (auto v = voices_.begin(); v != voices_.end();) {
            const auto length = static_cast<std::int64_t>(v->samples->size());
            const std::int64_t from = std::max(begin, v->start), to = std::min(end, v->start + length);
            for (std::int64_t f = from; f < to; ++f)
                sum[static_cast<std::size_t>(f - begin)] += (*v->samples)[static_cast<std::size_t>(f - v->start)];
            if (from < to) sounded = true;
            v = v->start + length <= end ? voices_.erase(v) : v + 1;
        }
        next_ = end;
        // Keep the time line on the stream as the output reads it. When the
        // output runs ahead the line follows at once; when it falls behind
        // (a late read, or the wait for the output to open) the line gives
        // way slowly, only for the time since the last cue came, so no two
        // cues close up by more than a twenty-fifth of their distance.
        if (!timed_) {
            timed_ = true;
            anchorFrame_ = end;
        } else {
            const std::int64_t expected = frameAt(now);
            const std::int64_t since = now - std::max(lastReadNs_, lastCueNs_);
            const std::int64_t slack = since * kCueRate / 1'000'000'000 / 25;
            anchorFrame_ = end >= expected ? end : std::max(end, expected - slack);
        }
        anchorNs_ = lastReadNs_ = now;

        silent_ = sounded || !voices_.empty() ? 0 : silent_ + frames;
        if (alarm_ && !alarmed_ && silent_ >= alarmFrames_) {
            alarmed_ = true;
            alarm = alarm_;
        }
    }
    auto* out = reinterpret_cast<std::int16_t*>(data);
    for (std::int64_t i = 0; i < frames; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[static_cast<std::size_t>(i)], -32768, 32767));
    if (alarm) alarm();
    return frames * 2;
}

qint64 CueMixer::writeData(const char*, qint64) { return -1; }

}  // namespace krb::ui
