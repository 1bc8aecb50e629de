#include "sound/pulse_player.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sndfile.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace krb::sound {

namespace {

using Clock = std::chrono::steady_clock;

// A play the server has not taken by then has failed.
constexpr auto kTakeWithin = std::chrono::seconds(1);
// A cue waiting that long behind the play with the server is dropped: its
// frame is gone, and it would only come late, in a burst with the others.
constexpr auto kTooLate = std::chrono::milliseconds(100);
// Cues handed over and not yet seen by the sound thread, at most.
constexpr size_t kQueue = 4;
// The largest sound the server keeps in its cache.
constexpr sf_count_t kLargestSound = 16 * 1024 * 1024;

// The server's client library and the sound file reader, loaded by the sound
// thread with the first cue.
#define KRB_PULSE_FUNCTIONS(X)                                                                                   \
    X(pa_mainloop_new)                                                                                           \
    X(pa_mainloop_free) X(pa_mainloop_get_api) X(pa_mainloop_prepare) X(pa_mainloop_poll) X(pa_mainloop_dispatch) \
    X(pa_proplist_new) X(pa_proplist_sets) X(pa_proplist_free) X(pa_context_new_with_proplist)                  \
    X(pa_context_set_state_callback) X(pa_context_connect) X(pa_context_get_state) X(pa_context_disconnect)     \
    X(pa_context_unref) X(pa_context_errno) X(pa_context_play_sample) X(pa_operation_unref) X(pa_stream_new)     \
    X(pa_stream_set_state_callback) X(pa_stream_connect_upload) X(pa_stream_write) X(pa_stream_finish_upload)    \
    X(pa_stream_get_state) X(pa_stream_unref)
#define KRB_SNDFILE_FUNCTIONS(X) X(sf_open) X(sf_readf_short) X(sf_close)

struct Libraries {
#define KRB_MEMBER(f) decltype(&::f) f = nullptr;
    KRB_PULSE_FUNCTIONS(KRB_MEMBER)
    KRB_SNDFILE_FUNCTIONS(KRB_MEMBER)
#undef KRB_MEMBER

    bool load() {
        // Kept loaded for the rest of the process.
        void* pulse = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        void* sndfile = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        if (pulse == nullptr || sndfile == nullptr) return false;
        bool ok = true;
#define KRB_LOAD_FROM(lib) [&](auto& f, const char* name) { ok = ok && (f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name))) != nullptr; }
        auto fromPulse = KRB_LOAD_FROM(pulse);
        auto fromSndfile = KRB_LOAD_FROM(sndfile);
#undef KRB_LOAD_FROM
#define KRB_PULSE(f) fromPulse(f, #f);
#define KRB_SNDFILE(f) fromSndfile(f, #f);
        KRB_PULSE_FUNCTIONS(KRB_PULSE)
        KRB_SNDFILE_FUNCTIONS(KRB_SNDFILE)
#undef KRB_PULSE
#undef KRB_SNDFILE
        return ok;
    }
};

// The name of a file's sound in the server's sample cache. The cache is
// shared by every program and by every game running at once, and it keeps a
// sound until the server ends: the name tells one file from another, and a
// file changed on disk from what it was. Empty when there is no such file.
std::string CacheName(const std::string& path) {
    const QFileInfo file(QFile::decodeName(path.c_str()));
    if (!file.isFile()) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(file.size()));
    hash.addData(QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    return "krombiki-" + hash.result().toHex().toStdString();
}

struct Request {
    std::string path;
    std::uint64_t round;
    Clock::time_point asked;
};

}  // namespace

struct PulsePlayer::Shared {
    std::mutex lock;
    std::deque<Request> queue;  // handed over, not yet taken by the sound thread
    bool quit = false;
    bool ended = false;
    std::condition_variable endedChanged;
    // Where a failure goes: into the player's event loop; empty once the
    // player is gone.
    QObject* inbox = nullptr;
    std::function<void(std::uint64_t)> deliver;
    int wake = -1;  // an eventfd: the caller's nudge to the sound thread

    ~Shared() {
        if (wake >= 0) ::close(wake);
    }

    void nudge() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);  // never blocks: at worst it is full
    }

    void reportFailure(std::uint64_t round) {
        std::lock_guard<std::mutex> g(lock);
        if (inbox == nullptr) return;
        QMetaObject::invokeMethod(inbox, [deliver = deliver, round] { deliver(round); }, Qt::QueuedConnection);
    }
};

namespace {

// The sound thread: its own main loop of the server's library, woken by the
// caller's nudge, by the server, or by the next deadline.
class SoundThread {
public:
    explicit SoundThread(std::shared_ptr<PulsePlayer::Shared> shared) : shared_(std::move(shared)) {}

    void run() {
        pthread_setname_np(pthread_self(), "krb-sound");  // as the system's tools list it
        if (pa_.load()) {
            loop_ = pa_.pa_mainloop_new();
        }
        if (loop_ != nullptr) {
            pa_mainloop_api* api = pa_.pa_mainloop_get_api(loop_);
            api->io_new(api, shared_->wake, PA_IO_EVENT_INPUT, OnNudge, this);
            while (take()) {
                advance();
                if (pa_.pa_mainloop_prepare(loop_, timeoutUs()) < 0 || pa_.pa_mainloop_poll(loop_) < 0 ||
                    pa_.pa_mainloop_dispatch(loop_) < 0)
                    break;
            }
            dropConnection();
            pa_.pa_mainloop_free(loop_);
        } else {
            // No sound server's library: every play fails.
            pollfd nudged{shared_->wake, POLLIN, 0};
            while (take()) {
                if (!waiting_.empty()) fail(waiting_.back().round);
                ::poll(&nudged, 1, -1);
                Drain(shared_->wake);
            }
        }
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->ended = true;
        shared_->endedChanged.notify_all();
    }

private:
    enum class Stage { Idle, Connecting, Asking, Uploading };

    static void Drain(int fd) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
    }
    static void OnNudge(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void*) { Drain(fd); }

    // The plays handed over since the last look; false once the player ends.
    bool take() {
        {
            std::lock_guard<std::mutex> g(shared_->lock);
            if (shared_->quit) return false;
            for (Request& r : shared_->queue) waiting_.push_back(std::move(r));
            shared_->queue.clear();
        }
        std::erase_if(waiting_, [&](const Request& r) { return r.round < failedBelow_; });
        while (waiting_.size() > kQueue) waiting_.pop_front();
        return true;
    }

    // Gives up a play the server has not taken in time, drops the cues that
    // came too late, and starts the next one.
    void advance() {
        const Clock::time_point now = Clock::now();
        if (current_ && now - current_->asked >= kTakeWithin) failCurrent();
        while (!waiting_.empty() && now - waiting_.front().asked > kTooLate) waiting_.pop_front();
        if (current_ || waiting_.empty()) return;
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        uploaded_ = false;
        if (context_ == nullptr) {
            connect();
        } else if (pa_.pa_context_get_state(context_) == PA_CONTEXT_READY) {
            ask();
        } else {
            stage_ = Stage::Connecting;  // its state change goes on
        }
    }

    // How long the loop may sleep: until the play with the server is due
    // to have been taken, or a waiting cue is due to be dropped; for ever
    // when there is nothing to do.
    int timeoutUs() const {
        std::optional<Clock::time_point> due;
        if (current_) due = current_->asked + kTakeWithin;
        if (!waiting_.empty()) due = std::min(due.value_or(Clock::time_point::max()), waiting_.front().asked + kTooLate);
        if (!due) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*due - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left + 1, 0, 2'000'000));
    }

    void connect() {
        stage_ = Stage::Connecting;
        pa_proplist* props = pa_.pa_proplist_new();
        pa_.pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Кромбики");
        pa_.pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "krombiki");
        context_ = pa_.pa_context_new_with_proplist(pa_.pa_mainloop_get_api(loop_), nullptr, props);
        pa_.pa_proplist_free(props);
        if (context_ == nullptr) {
            failCurrent();
            return;
        }
        pa_.pa_context_set_state_callback(context_, OnContextState, this);
        // The desktop's server or none: the game starts no server of its own.
        if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) failCurrent();
    }

    static void OnContextState(pa_context* c, void* self) { static_cast<SoundThread*>(self)->contextChanged(c); }
    void contextChanged(pa_context* c) {
        if (c != context_) return;
        const pa_context_state_t state = pa_.pa_context_get_state(c);
        if (state == PA_CONTEXT_READY) {
            if (current_ && stage_ == Stage::Connecting) ask();
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            if (current_) failCurrent();
            else dropConnection();  // gone while nothing played: the next play connects afresh
        }
    }

    // Asks the server to play the file's cached sound.
    void ask() {
        stage_ = Stage::Asking;
        auto known = names_.find(current_->path);
        if (known == names_.end()) known = names_.emplace(current_->path, CacheName(current_->path)).first;
        if (known->second.empty()) {
            names_.erase(known);  // the next cue looks again
            failCurrent();
            return;
        }
        pa_operation* o = pa_.pa_context_play_sample(context_, known->second.c_str(), nullptr, PA_VOLUME_NORM,
                                                     OnPlayed, this);
        if (o == nullptr) {
            failCurrent();
            return;
        }
        pa_.pa_operation_unref(o);
    }

    static void OnPlayed(pa_context* c, int success, void* self) { static_cast<SoundThread*>(self)->played(c, success); }
    void played(pa_context* c, int success) {
        if (c != context_ || !current_ || stage_ != Stage::Asking) return;
        if (success) {
            current_.reset();
            stage_ = Stage::Idle;
        } else if (pa_.pa_context_errno(c) == PA_ERR_NOENTITY && !uploaded_) {
            upload();  // not in the cache yet: this server has not heard it
        } else {
            failCurrent();
        }
    }

    // Reads the file and puts its sound into the server's cache.
    void upload() {
        stage_ = Stage::Uploading;
        uploaded_ = true;
        SF_INFO info{};
        SNDFILE* file = pa_.sf_open(current_->path.c_str(), SFM_READ, &info);
        const bool fits = file != nullptr && info.channels >= 1 && info.channels <= static_cast<int>(PA_CHANNELS_MAX) &&
                          info.samplerate >= 1 && info.samplerate <= static_cast<int>(PA_RATE_MAX) &&
                          info.frames >= 1 && info.frames <= kLargestSound / 2 / info.channels;
        if (fits) {
            samples_.resize(static_cast<size_t>(info.frames * info.channels));
            const sf_count_t read = pa_.sf_readf_short(file, samples_.data(), info.frames);
            samples_.resize(static_cast<size_t>(std::max<sf_count_t>(0, read) * info.channels));
        }
        if (file != nullptr) pa_.sf_close(file);
        if (!fits || samples_.empty()) {
            failCurrent();
            return;
        }
        const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<uint32_t>(info.samplerate),
                                    static_cast<uint8_t>(info.channels)};
        upload_ = pa_.pa_stream_new(context_, names_[current_->path].c_str(), &format, nullptr);
        if (upload_ == nullptr) {
            failCurrent();
            return;
        }
        pa_.pa_stream_set_state_callback(upload_, OnUploadState, this);
        if (pa_.pa_stream_connect_upload(upload_, samples_.size() * sizeof(int16_t)) < 0) failCurrent();
    }

    static void OnUploadState(pa_stream* s, void* self) { static_cast<SoundThread*>(self)->uploadChanged(s); }
    void uploadChanged(pa_stream* s) {
        if (s != upload_ || !current_) return;
        switch (pa_.pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            // The samples are copied: they go with the next write to the server.
            if (pa_.pa_stream_write(s, samples_.data(), samples_.size() * sizeof(int16_t), nullptr, 0,
                                    PA_SEEK_RELATIVE) < 0 ||
                pa_.pa_stream_finish_upload(s) < 0)
                failCurrent();
            samples_ = {};
            break;
        case PA_STREAM_TERMINATED:  // in the cache
            dropUpload();
            ask();
            break;
        case PA_STREAM_FAILED:
            failCurrent();
            break;
        default:
            break;
        }
    }

    // The play failed, and with it every play of its round: the player hears
    // of it once, and the connection goes, so the next round connects afresh.
    void fail(std::uint64_t round) {
        shared_->reportFailure(round);
        failedBelow_ = std::max(failedBelow_, round + 1);
        std::erase_if(waiting_, [&](const Request& r) { return r.round < failedBelow_; });
        current_.reset();
        dropConnection();
    }

    void failCurrent() {
        if (current_) fail(current_->round);
    }

    void dropUpload() {
        if (upload_ == nullptr) return;
        pa_.pa_stream_set_state_callback(upload_, nullptr, nullptr);
        pa_.pa_stream_unref(upload_);
        upload_ = nullptr;
        samples_ = {};
    }

    // Closes the connection at once, without a word to the server, which
    // may not be listening.
    void dropConnection() {
        stage_ = Stage::Idle;
        dropUpload();
        if (context_ == nullptr) return;
        pa_.pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_.pa_context_disconnect(context_);
        pa_.pa_context_unref(context_);
        context_ = nullptr;
    }

    std::shared_ptr<PulsePlayer::Shared> shared_;
    Libraries pa_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* upload_ = nullptr;
    std::vector<int16_t> samples_;  // of the upload under way
    std::deque<Request> waiting_;   // behind the play with the server
    std::optional<Request> current_;  // the play with the server
    Stage stage_ = Stage::Idle;
    bool uploaded_ = false;  // the current play's sound was put into the cache
    std::uint64_t failedBelow_ = 0;  // plays of rounds below have failed already
    std::unordered_map<std::string, std::string> names_;  // file -> its name in the cache
};

}  // namespace

PulsePlayer::PulsePlayer() = default;

PulsePlayer::~PulsePlayer() {
    if (!shared_) return;
    std::unique_lock<std::mutex> g(shared_->lock);
    shared_->quit = true;
    shared_->inbox = nullptr;
    shared_->nudge();
    // The sound thread never waits for the server, so it ends at once; should
    // it not (a file system that hangs its read), the game does not wait for
    // it: the thread keeps what it uses and ends by itself.
    const bool ended = shared_->endedChanged.wait_for(g, std::chrono::milliseconds(100), [&] { return shared_->ended; });
    g.unlock();
    if (ended) thread_.join();
    else thread_.detach();
}

bool PulsePlayer::play(const QString& path) {
    if (!shared_) {
        auto shared = std::make_shared<Shared>();
        shared->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (shared->wake < 0) return false;
        shared->inbox = &inbox_;
        shared->deliver = [this](std::uint64_t round) { failed(round); };
        thread_ = std::thread([shared] { SoundThread(shared).run(); });
        shared_ = std::move(shared);
    }
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        if (shared_->ended) return false;  // its loop broke down
        shared_->queue.push_back({QFile::encodeName(path).toStdString(), round_, Clock::now()});
        if (shared_->queue.size() > kQueue) shared_->queue.pop_front();
    }
    shared_->nudge();
    return true;
}

void PulsePlayer::failed(std::uint64_t round) {
    if (round < round_) return;  // that round has been told already
    round_ = round + 1;
    reportFailure();
}

}  // namespace krb::sound
