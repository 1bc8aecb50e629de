#pragma once
// The player's input while the frames of a turn play: no click, key or close
// reaches the game until the last frame is on the screen, as if the one
// thread were still busy with the turn. Every such event addressed to one of
// the program's windows is kept, in order, and handed to the same window
// once the frames are over, so that what it hits and where the keys go is
// decided then, as the windows stand. Whatever handles keys or clicks, now
// or later, is held alike: nothing here knows the controls.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>

namespace krb::session {

class InputHold : public QObject {
public:
    // Holds input while `busy` is true. Watches every event of the program.
    explicit InputHold(std::function<bool()> busy, QObject* parent = nullptr);
    ~InputHold() override;

    // Hands the held input on, oldest first, until some of it makes the
    // game busy again; the rest then stays held, before anything newer.
    // Called while held input is being handed on (frames that a held click
    // started and that ended at once), it leaves the rest to that.
    void release();

    // True when a close of `window` (its close box) is among the held input.
    bool holdsClose(const QWindow* window) const;

    // The program is ending: what is held is dropped, and from now on every
    // click, key and close is dropped as it comes, so that nothing after the
    // end runs.
    void endInput();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void handOn();

    struct Held {
        QPointer<QWindow> window;
        QEvent::Type type;
        std::function<std::unique_ptr<QEvent>()> event;  // makes the event afresh
    };

    std::function<bool()> busy_;
    std::deque<Held> held_;
    bool ended_ = false;
    QEvent* delivering_ = nullptr;  // the held event being handed on
    quint64 delivery_ = 0;          // which handing on that is, counted
    quint64 deliveries_ = 0;
};

}  // namespace krb::session
