// "Загрузить игру" in a folder of many saved games: the time from the click
// to the files dialog's first frame on the screen, and the memory it takes
// beyond the game's own, with the first game chosen and the list named for a
// screen reader. The game is the player's (start/program.h), its saved games
// in a folder of the benchmark's own.
//   krb_files_dialog_bench [games, 100000] [runs, 5]

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/first_frame.h"
#include "start/program.h"
#include "start/qt_options.h"
#include "ui/game_window.h"

namespace {

// The process's resident memory now and at its peak, in KiB (/proc/self/status).
struct Memory {
    long rss = 0, peak = 0;
};
Memory MemoryNow() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::sscanf(line.c_str(), "VmRSS: %ld", &m.rss);
        std::sscanf(line.c_str(), "VmHWM: %ld", &m.peak);
    }
    return m;
}

// Waits for the first paint of the files dialog, then for the event loop to
// come back: the frame has gone to the window system.
class DialogFrame : public QObject {
public:
    QWidget* dialog = nullptr;
    long long shownNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && shownNs == 0 && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String("Files")) {
            dialog = static_cast<QWidget*>(watched)->window();
            QTimer::singleShot(0, this, [this] { shownNs = krb::bench::MonotonicNs(); });
        }
        return false;
    }
};

// Saved games named game-000000.krb ..., empty: the dialog lists them and
// reads none.
bool MakeGames(const QString& dir, int games) {
    for (int i = 0; i < games; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/game-%06d.krb", i);
        const int fd = ::open(QFile::encodeName(dir + QString::fromLatin1(name)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        ::close(fd);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir folder;
    if (!folder.isValid() || !MakeGames(folder.path(), games)) {
        std::fprintf(stderr, "cannot make %d saved games\n", games);
        return 1;
    }

    krb::start::ChooseQtOptions();
    QApplication app(argc, argv);
    krb::start::Program program(app, folder.path());
    krb::ui::GameWindow& window = program.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QTest::qWait(300);
    auto* loading = window.findChild<QPushButton*>(QStringLiteral("Loading"));

    std::vector<double> ms;
    long firstExtra = 0, firstPeak = 0;
    bool chosen = true, named = true;
    for (int run = 0; run < runs; ++run) {
        DialogFrame frame;
        app.installEventFilter(&frame);
        const Memory before = MemoryNow();
        const long long clicked = krb::bench::MonotonicNs();
        QTest::mouseClick(loading, Qt::LeftButton);
        while (frame.shownNs == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        app.removeEventFilter(&frame);
        ms.push_back((frame.shownNs - clicked) / 1e6);
        const Memory after = MemoryNow();
        if (run == 0) {
            firstExtra = after.rss - before.rss;
            firstPeak = after.peak - before.peak;
        }
        // The first game chosen, and the list of games heard as "Игры".
        auto* list = frame.dialog->findChild<QAbstractItemView*>(QStringLiteral("File1"));
        const QModelIndex current = list != nullptr ? list->currentIndex() : QModelIndex();
        chosen = chosen && current.row() == 0 && list->selectionModel()->isSelected(current) &&
                 current.data().toString() == QStringLiteral("game-000000.krb");
        QAccessibleInterface* heard = list != nullptr ? QAccessible::queryAccessibleInterface(list) : nullptr;
        named = named && heard != nullptr && heard->text(QAccessible::Name) == QStringLiteral("Игры");
        QTest::keyClick(frame.dialog, Qt::Key_Escape);
        QTest::qWait(200);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%d saved games: the click to the files dialog's first frame %.1f ms (median of %d, %.1f–%.1f) "
                "(%s); memory %.1f MiB more on the first opening, its peak %.1f MiB more (%s)\n",
                games, median, runs, ms.front(), ms.back(), median <= 100 ? "meets <= 100 ms" : "MISSES <= 100 ms",
                firstExtra / 1024.0, firstPeak / 1024.0,
                std::max(firstExtra, firstPeak) <= 20 * 1024 ? "meets <= 20 MiB" : "MISSES <= 20 MiB");
    std::printf("the first game chosen: %s; the list named for a screen reader: %s\n", chosen ? "yes" : "NO",
                named ? "yes" : "NO");
    return chosen && named ? 0 : 1;
}
