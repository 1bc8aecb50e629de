#pragma once
// The role a screen reader is told for a plain widget that Qt would report
// as a window of its own. Qt gives every plain widget and frame the role
// of a window's client area, which AT-SPI calls a frame, a whole window's
// role: Orca then takes such a panel for the window of the buttons in it,
// finds it never active and drops every focus change inside it. A panel
// that only groups controls is told as a group instead, and the few widgets
// that exist only for the screen reader (the spoken notices) with their own.

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace krb::widgets {

// The interface of a widget given a role here; Qt asks it only while a
// screen reader listens.
QAccessibleInterface* AccessibleRoleFactory(const QString& className, QObject* object);

// From now on `widget` reaches a screen reader with `role`. Call it before
// the widget is shown, so that no interface of the old role is kept. (Kept
// here whole: the start of the game runs it, and nothing else of its file.)
inline void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleRoleFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty("krbAccessibleRole", static_cast<int>(role));
}

}  // namespace krb::widgets
