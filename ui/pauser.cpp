#include "pauser.h"

#include <QThread>

namespace krb::ui {

void SleepPauser::pause(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace krb::ui
