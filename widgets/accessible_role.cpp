/*
 * Gives widgets marked by SetAccessibleRole an interface with their stored role; null for any
 * other object lets Qt try its remaining factories.
 */
#include "widgets/accessible_role.h"

#include <QAccessibleWidget>

namespace krb::widgets {

QAccessibleInterface* AccessibleRoleFactory(const QString&, QObject* object) {
    // The unchecked static_cast below relies on this test.
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property("krbAccessibleRole");
    if (!role.isValid()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace krb::widgets
