#include "start/qt_options.h"

#include <QByteArray>
#include <QtGlobal>

namespace krb::ui {

void ChooseQtOptions() {
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"})
        if (!qEnvironmentVariableIsSet(name)) qputenv(name, QByteArrayLiteral("1"));
}

}  // namespace krb::ui
