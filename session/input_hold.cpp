#include "session/input_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

namespace krb::session {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// What makes the event again when it is handed on. A mouse or wheel event's
// point is shared with the pointing device's live state, which later input
// moves on; such an event is made anew from its own values, as the desktop's
// event was made. Any other event is kept as a copy.
std::function<std::unique_ptr<QEvent>()> Keep(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto& e = static_cast<const QMouseEvent&>(event);
            return [type = e.type(), local = e.position(), scene = e.scenePosition(), global = e.globalPosition(),
                    button = e.button(), buttons = e.buttons(), modifiers = e.modifiers(), source = e.source(),
                    device = e.pointingDevice(), time = e.timestamp()] {
                auto made = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons, modifiers,
                                                          source, device);
                made->setTimestamp(time);
                return std::unique_ptr<QEvent>(std::move(made));
            };
        }
        case QEvent::Wheel: {
            const auto& e = static_cast<const QWheelEvent&>(event);
            return [local = e.position(), global = e.globalPosition(), pixels = e.pixelDelta(), angle = e.angleDelta(),
                    buttons = e.buttons(), modifiers = e.modifiers(), phase = e.phase(), inverted = e.inverted(),
                    source = e.source(), device = e.pointingDevice(), time = e.timestamp()] {
                auto made = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons, modifiers, phase,
                                                          inverted, source, device);
                made->setTimestamp(time);
                return std::unique_ptr<QEvent>(std::move(made));
            };
        }
        default: {
            std::shared_ptr<const QEvent> copy(event.clone());
            return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
        }
    }
}

// A window under a modal dialog that came up meanwhile takes no input, as
// when the input had waited in the desktop's queue.
bool BlockedByModal(QWindow* window) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr) return false;
    for (QWindow* w = window; w != nullptr; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal) return false;
    return true;
}

}  // namespace

InputHold::InputHold(std::function<bool()> busy, QObject* parent) : QObject(parent), busy_(std::move(busy)) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (event == delivering_) return false;
    const bool input = IsInput(type) && receiver->isWindowType();
    // A shortcut is looked up before its key reaches a window: while the game
    // is busy the key is claimed, so it arrives as a key press and is held.
    const bool shortcut = type == QEvent::ShortcutOverride;
    if (!input && !shortcut) return false;
    if (ended_) {
        event->accept();  // a shortcut claimed, so that it comes as a key, and dropped
        return true;
    }

    if (!busy_()) {
        // Input held before this comes first. New input from the desktop can
        // come while held input is being handed on (a dialog that a held click
        // opened waits for the player): the rest of the held input goes first.
        // What the handing on itself sends (the shortcut lookup of a held key)
        // goes its way.
        if (!held_.empty() && event->spontaneous()) handOn();
        if (!busy_()) return false;
    }
    if (shortcut) {
        event->accept();
        return true;
    }
    held_.push_back({QPointer<QWindow>(static_cast<QWindow*>(receiver)), type, Keep(*event)});
    return true;
}

bool InputHold::holdsClose(const QWindow* window) const {
    for (const Held& h : held_)
        if (h.type == QEvent::Close && h.window == window) return true;
    return false;
}

void InputHold::endInput() {
    ended_ = true;
    held_.clear();
}

void InputHold::release() {
    if (delivering_ == nullptr) handOn();
}

void InputHold::handOn() {
    while (!held_.empty() && !busy_()) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.window == nullptr || BlockedByModal(next.window)) continue;
        const std::unique_ptr<QEvent> event = next.event();
        QEvent* const outer = std::exchange(delivering_, event.get());
        const quint64 outerDelivery = std::exchange(delivery_, ++deliveries_);
        // Should this event open a dialog that waits for the player, the rest
        // of the held input is handed on inside that wait, as it would have
        // come to the dialog's own event loop: a window under the dialog then
        // takes none of it.
        QMetaObject::invokeMethod(
            this, [this, id = delivery_] {
                if (delivery_ == id) handOn();
            },
            Qt::QueuedConnection);
        QCoreApplication::sendEvent(next.window, event.get());
        delivering_ = outer;
        delivery_ = outerDelivery;
    }
}

}  // namespace krb::session
