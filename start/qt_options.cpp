/*
 * Both functions change state of the whole process: environment variables first, then the C
 * library's character locale.
 */
#include "start/qt_options.h"

#include <QByteArray>
#include <QtGlobal>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace krb::start {

void ChooseQtOptions() {
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_MITSHM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        if (!qEnvironmentVariableIsSet(name)) qputenv(name, QByteArrayLiteral("1"));
}

void UseUtf8Characters() {
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0) return;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, since a later setlocale call may overwrite the returned string.
    std::string language = current != nullptr ? current : "C";
    // "de_DE.ISO-8859-1" becomes "de_DE"; a name without either mark stays whole.
    language = language.substr(0, language.find_first_of(".@"));
    // A failed setlocale changes nothing, so if every name fails the old locale stays.
    for (const std::string& name : {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")})
        if (std::setlocale(LC_CTYPE, name.c_str()) != nullptr) return;
}

}  // namespace krb::start
