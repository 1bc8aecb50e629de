#pragma once
// A sound back end measured beside the game's: plain libpulse, the samples
// uploaded into the server's sample cache.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <cstdint>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <string>
#include <vector>

#include "sound/sound_player.h"

namespace krb::bench {

// Plain libpulse: the samples read by our own reader, uploaded into the
// sample cache once per file under a name of this connection's own; a play
// asks the server to play it and does not wait for the answer.
class PlainPulsePlayer : public sound::SoundPlayer {
public:
    ~PlainPulsePlayer() override {
        if (loop_ == nullptr) return;
        pa_threaded_mainloop_lock(loop_);
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    bool play(const QString& path) override {
        if (!connected() && !connect()) return false;
        pa_threaded_mainloop_lock(loop_);
        std::string name;
        const auto known = names_.constFind(path);
        if (known != names_.constEnd()) {
            name = *known;
        } else {
            name = upload(path);
            names_.insert(path, name);
        }
        bool ok = !name.empty() && pa_context_get_state(context_) == PA_CONTEXT_READY;
        if (ok) {
            pa_operation* o = pa_context_play_sample(context_, name.c_str(), nullptr, PA_VOLUME_NORM, nullptr, nullptr);
            ok = o != nullptr;
            if (o != nullptr) pa_operation_unref(o);
        }
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

private:
    // The samples of one of our own cue files (16-bit mono PCM at 44.1 kHz,
    // the samples right after a 44-byte header); empty for anything else.
    static std::vector<int16_t> OurOwnWave(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = file.readAll();
        // PCM, one channel, 44100 Hz, 88200 bytes a second, 2 bytes a frame, 16 bits.
        const QByteArray format = QByteArray::fromHex("0100" "0100" "44ac0000" "88580100" "0200" "1000");
        if (b.size() <= 44 || b.left(4) != "RIFF" || b.mid(20, 16) != format || b.mid(36, 4) != "data") return {};
        std::vector<int16_t> s(static_cast<size_t>(b.size() - 44) / 2);
        std::memcpy(s.data(), b.constData() + 44, s.size() * 2);
        return s;
    }

    bool connected() const { return context_ != nullptr; }

    bool connect() {
        if (loop_ == nullptr) {
            loop_ = pa_threaded_mainloop_new();
            pa_threaded_mainloop_start(loop_);
        }
        pa_threaded_mainloop_lock(loop_);
        pa_context* c = pa_context_new(pa_threaded_mainloop_get_api(loop_), "krb_sound_bench");
        pa_context_set_state_callback(
            c, [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        bool ok = pa_context_connect(c, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        while (ok) {
            const pa_context_state_t s = pa_context_get_state(c);
            if (s == PA_CONTEXT_READY) break;
            if (!PA_CONTEXT_IS_GOOD(s)) ok = false;
            else pa_threaded_mainloop_wait(loop_);
        }
        if (ok) {
            context_ = c;
        } else {
            pa_context_unref(c);
        }
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

    // Under the lock; waits for the upload to finish. Empty when it failed.
    std::string upload(const QString& path) {
        const std::vector<int16_t> samples = OurOwnWave(path);
        if (samples.empty()) return {};
        const std::string name = "krb_sound_bench." + std::to_string(pa_context_get_index(context_)) + "." +
                                 std::to_string(names_.size());
        const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 1};
        pa_stream* s = pa_stream_new(context_, name.c_str(), &format, nullptr);
        if (s == nullptr) return {};
        pa_stream_set_state_callback(
            s, [](pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        const size_t bytes = samples.size() * 2;
        bool ok = pa_stream_connect_upload(s, bytes) >= 0;
        while (ok && pa_stream_get_state(s) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop_);
        ok = ok && pa_stream_get_state(s) == PA_STREAM_READY &&
             pa_stream_write(s, samples.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) >= 0 &&
             pa_stream_finish_upload(s) >= 0;
        while (ok) {
            const pa_stream_state_t st = pa_stream_get_state(s);
            if (st == PA_STREAM_TERMINATED) break;
            if (st == PA_STREAM_FAILED) ok = false;
            else pa_threaded_mainloop_wait(loop_);
        }
        pa_stream_unref(s);
        return ok ? name : std::string();
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    QHash<QString, std::string> names_;
};

}  // namespace krb::bench
