/*
 * Presets Qt's environment switches; this must run before the application object is built, which
 * reads them.
 */
#include "ui/qt_options.h"

#include <QByteArray>
#include <QtGlobal>

namespace krb::ui {

void ChooseQtOptions() {
    // A variable already set, even to an empty value, is kept.
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        if (!qEnvironmentVariableIsSet(name)) qputenv(name, QByteArrayLiteral("1"));
}

}  // namespace krb::ui
