#pragma once
// Controls and windows found as the player's tools find them: a control by
// its name within its window, a window of the game by its name among the
// program's top-level windows.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace krb::test {

// The control of `window` named `name`. A window without one fails the test
// that looks for it: the exception is reported as the test's failure.
template <class W = QWidget>
W* Control(const QObject* window, const QString& name) {
    if (window == nullptr) throw std::runtime_error("no window to find " + name.toStdString() + " in");
    W* found = window->findChild<W*>(name);
    if (found == nullptr) throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// The top-level window named `name` that `open` holds open, or nullptr when
// none is. Each of the game's windows is open once at most: a second one is a
// fault of the game.
template <class W = QWidget, class Open>
W* OpenWindow(const QString& name, Open open) {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<W*>(w);
        if (candidate == nullptr || candidate->objectName() != name || !open(*candidate)) continue;
        if (found != nullptr) throw std::runtime_error("two windows named " + name.toStdString() + " open at once");
        found = candidate;
    }
    return found;
}

// The window named `name` that is on the screen, or nullptr.
template <class W = QWidget>
W* ShownWindow(const QString& name) {
    return OpenWindow<W>(name, [](const W& w) { return w.isVisible(); });
}

}  // namespace krb::test
