#include "start/display_guard.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace krb::start {

const char kNoDisplayLine[] = "krombiki: no graphical display was found (DISPLAY or WAYLAND_DISPLAY names one)\n";

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A message of Qt's, kept until the application is made. The context's
// texts are Qt's own static strings, so their pointers stay good.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;
bool displayRefused = false;

// Qt's words when the X server or the Wayland compositor does not answer
// (Qt 6.4: "qt.qpa.xcb: could not connect to display :1", "Failed to create
// wl_display (No such file or directory)"); the platform may still fall back
// to another, so only a fatal message after one of them means no display.
bool SaysDisplayRefused(const QString& text) {
    return text.startsWith(QLatin1String("could not connect to display")) ||
           text.startsWith(QLatin1String("Failed to create wl_display"));
}

void PassOn(const HeldMessage& m) {
    const QMessageLogContext context(m.file, m.line, m.function, m.category);
    passOn(m.type, context, m.text);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(heldLock);
    if (type == QtFatalMsg) {
        if (displayRefused) {
            std::fputs(kNoDisplayLine, stderr);
            std::_Exit(1);
        }
        // Another failure: Qt's own messages tell it, in their order.
        for (const HeldMessage& m : held) PassOn(m);
        held.clear();
        lock.unlock();
        passOn(type, context, text);
        return;
    }
    if (SaysDisplayRefused(text)) displayRefused = true;
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

bool DisplayNamed(int argc, char** argv) {
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET") || Set("QT_QPA_PLATFORM")) return true;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session != nullptr && std::strcmp(session, "wayland") == 0) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    }
    return false;
}

DisplayGuard::DisplayGuard() {
    passOn = qInstallMessageHandler(HoldMessage);
}

DisplayGuard::~DisplayGuard() {
    release();
}

void DisplayGuard::release() {
    if (passOn == nullptr) return;
    qInstallMessageHandler(passOn);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
        displayRefused = false;
    }
    for (const HeldMessage& m : messages) PassOn(m);
    passOn = nullptr;
}

}  // namespace krb::start
