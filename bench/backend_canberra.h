#pragma once
// Sound back ends measured beside the game's: libcanberra (its pulse driver,
// the server's sample cache), played on the caller's thread as the game did
// before, and the same on a thread of its own behind a short queue.

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sound/sound_player.h"

namespace krb::bench {

// The name of a file's sound in the server's sample cache, as the game names it.
inline QByteArray CanberraCacheName(const QFileInfo& file) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(file.size()));
    hash.addData(QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    return "krombiki-" + hash.result().toHex();
}

// One connection of libcanberra; every call waits for the server's answer.
class CanberraConnection {
public:
    CanberraConnection() = default;
    CanberraConnection(const CanberraConnection&) = delete;
    CanberraConnection& operator=(const CanberraConnection&) = delete;
    ~CanberraConnection() { close(); }
    bool play(const std::string& path, const std::string& name) {
        if (context_ == nullptr && !open()) return false;
        // Kept in the cache ("permanent"): libcanberra uploads a sound only
        // for that, and would otherwise open a stream for every tick.
        const int result = ca_context_play(context_, 0, CA_PROP_EVENT_ID, name.c_str(), CA_PROP_MEDIA_FILENAME,
                                           path.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
        if (result == CA_SUCCESS) return true;
        close();
        return false;
    }

private:
    bool open() {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        if (ca_context_set_driver(context_, "pulse") != CA_SUCCESS ||
            ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Кромбики", CA_PROP_APPLICATION_ID,
                                    "krombiki", nullptr) != CA_SUCCESS ||
            ca_context_open(context_) != CA_SUCCESS) {
            close();
            return false;
        }
        return true;
    }
    void close() {
        if (context_ != nullptr) ca_context_destroy(context_);
        context_ = nullptr;
    }
    ca_context* context_ = nullptr;
};

// On the caller's thread: a play returns when the server has started it.
class CanberraPlayer : public sound::SoundPlayer {
public:
    bool play(const QString& path) override {
        const QFileInfo file(path);
        if (!file.isFile()) return false;
        return connection_.play(QFile::encodeName(file.absoluteFilePath()).toStdString(),
                                CanberraCacheName(file).toStdString());
    }

private:
    CanberraConnection connection_;
};

// On a thread of its own: play() queues the file (4 at most; one waiting
// longer than 100 ms is dropped) and returns. A play that fails comes back
// through the event loop; one the thread has not finished within a second
// is reported failed too, while the thread itself waits for the server as
// long as libcanberra does.
class CanberraThreadPlayer : public sound::SoundPlayer {
    using Clock = std::chrono::steady_clock;
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::pair<std::string, Clock::time_point>> queue;
        bool quit = false, ended = false;
        std::atomic<long long> busySinceNs{0};  // the play under way, 0 for none
        QObject* inbox = nullptr;
        std::function<void()> failed;
    };

public:
    ~CanberraThreadPlayer() override {
        if (!shared_) return;
        std::unique_lock<std::mutex> g(shared_->lock);
        shared_->quit = true;
        shared_->inbox = nullptr;
        shared_->changed.notify_all();
        const bool ended = shared_->changed.wait_for(g, std::chrono::milliseconds(100), [&] { return shared_->ended; });
        g.unlock();
        if (ended) thread_.join();
        else thread_.detach();
    }

    bool play(const QString& path) override {
        if (!shared_) {
            shared_ = std::make_shared<Shared>();
            shared_->inbox = &inbox_;
            shared_->failed = [this] { reportFailure(); };
            thread_ = std::thread(Run, shared_);
        }
        const long long busy = shared_->busySinceNs.load();
        if (busy != 0 && NowNs() - busy > 1'000'000'000LL && !stuckTold_) {
            stuckTold_ = true;  // once for a play that hangs
            reportFailure();
        }
        if (busy == 0) stuckTold_ = false;
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->queue.emplace_back(QFile::encodeName(path).toStdString(), Clock::now());
        if (shared_->queue.size() > 4) shared_->queue.pop_front();
        shared_->changed.notify_all();
        return true;
    }

private:
    static long long NowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    }

    static void Run(std::shared_ptr<Shared> s) {
        auto connection = std::make_unique<CanberraConnection>();
        std::unique_lock<std::mutex> g(s->lock);
        while (true) {
            s->changed.wait(g, [&] { return s->quit || !s->queue.empty(); });
            if (s->quit) break;
            auto [path, asked] = s->queue.front();
            s->queue.pop_front();
            if (Clock::now() - asked > std::chrono::milliseconds(100)) continue;
            g.unlock();
            const QFileInfo file(QFile::decodeName(path.c_str()));
            s->busySinceNs = NowNs();
            const bool ok = file.isFile() && connection->play(path, CanberraCacheName(file).toStdString());
            s->busySinceNs = 0;
            g.lock();
            if (!ok && s->inbox != nullptr)
                QMetaObject::invokeMethod(s->inbox, [f = s->failed] { f(); }, Qt::QueuedConnection);
        }
        g.unlock();
        connection.reset();
        g.lock();
        s->ended = true;
        s->changed.notify_all();
    }

    QObject inbox_;
    bool stuckTold_ = false;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace krb::bench
