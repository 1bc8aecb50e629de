#include "start/fonts_ahead.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QStringList>

#include <thread>

namespace krb::start {

void ReadFontsWhileTheBusConnects() {
    std::thread fonts([] { QFontDatabase::families(); });
    // Asking whether a screen reader listens makes the bridge, which joins
    // the session bus; where the platform has no bridge this is at once.
    QAccessible::isActive();
    fonts.join();
}

}  // namespace krb::start
