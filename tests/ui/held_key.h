#pragma once
// A key held down, as the desktop sends it: the first press, then the
// keyboard's repeats (each a release and a press marked as repeated), then
// the last release. Each event goes to the window that has the keyboard at
// that moment, as a window the key opens or closes takes the rest of it.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

namespace krb::ui::test {

// `marked`: whether the repeats say they are. A desktop that reads a
// repeat's release before its press has come sends them unmarked, the
// release and the press at one moment.
inline void HoldKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, int repeats = 5, bool marked = true) {
    const QString text = key == Qt::Key_Space                           ? QStringLiteral(" ")
                         : key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key >= Qt::Key_A && key <= Qt::Key_Z && mods == Qt::NoModifier
                             ? QString(QChar(u'a' + (key - Qt::Key_A)))
                             : QString();
    static quint64 clock = 1000;  // ms, as the desktop stamps its events
    clock += 1000;
    auto send = [&](QEvent::Type type, bool repeated) {
        // The repeats come a few hundredths of a second apart: what the
        // key did meanwhile (a window that took the keyboard) is done.
        QCoreApplication::processEvents();
        QWindow* to = QGuiApplication::focusWindow();
        if (to == nullptr) return;
        QKeyEvent event(type, key, mods, text, repeated && marked);
        event.setTimestamp(clock);
        QCoreApplication::sendEvent(to, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        clock += i == 0 ? 500 : 33;  // the keyboard's delay, then its rate
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    clock += 20;
    send(QEvent::KeyRelease, false);
}

}  // namespace krb::ui::test
