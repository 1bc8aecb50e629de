#pragma once
// The measure of the start-up probes: the time from a given start to the
// first frame of a top-level window, and the peak memory by then.
//
// The first frame is complete when the event loop comes back after the
// window's first paint event: by then every child has painted and the
// frame has gone to the window system. The probe then prints one line,
//   main_ms=<from main()> spawn_ms=<from the spawn> maxrss_kb=<peak>
// and quits. The spawn time, if given, is argv[1]: CLOCK_MONOTONIC in
// nanoseconds, taken by the driver just before it started the probe.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace krb::bench {

inline long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& window, long long mainEnteredNs, int argc, char** argv)
        : mainEntered_(mainEnteredNs), spawned_(argc > 1 ? std::atoll(argv[1]) : 0) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() {
        const long long now = MonotonicNs();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("main_ms=%.3f spawn_ms=%.3f maxrss_kb=%ld\n", (now - mainEntered_) / 1e6,
                    spawned_ > 0 ? (now - spawned_) / 1e6 : -1.0, usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    long long mainEntered_;
    long long spawned_;
    bool seen_ = false;
};

}  // namespace krb::bench
