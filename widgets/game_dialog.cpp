#include "widgets/game_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "widgets/look.h"

namespace krb::widgets {

namespace {

// The dialogs of the game in the order they last came up, the latest last.
QList<QPointer<QWidget>>& Dialogs() {
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

bool BelongsTo(const QWidget* dialog, const QWidget* gameWindow) {
    if (dialog == nullptr || gameWindow == nullptr) return false;
    const QWindow* owner = gameWindow->window()->windowHandle();
    for (const QWindow* w = dialog->windowHandle(); w != nullptr; w = w->transientParent()) {
        if (w == owner) return true;
    }
    return false;
}

// Calls `act` whenever `window` gets an event of `type`; the event goes on
// to the window as it would have.
class OnEvent : public QObject {
public:
    OnEvent(QWidget& window, QEvent::Type type, std::function<void()> act)
        : QObject(&window), type_(type), act_(std::move(act)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == type_) act_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> act_;
};

// Takes the keyboard back for a dialog that lost it to nothing just after
// it came up. A dialog that hides the main window opens at the first click
// of a double-click; the second click lands where the main window was, on
// the desktop, and the window manager then gives the keyboard to no window
// at all: Esc and Enter would do nothing until a click. A click on another
// window, or on the desktop once the dialog has been up a while, is the
// player's and is left alone.
class KeyboardKeeper : public QObject {
public:
    explicit KeyboardKeeper(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) {
            shown_.start();
        } else if (event->type() == QEvent::WindowDeactivate && shown_.isValid() &&
                   shown_.elapsed() < KeepingTime()) {
            // The window that takes the keyboard, if it is one of the game's,
            // is known only once the deactivation has been handled.
            QTimer::singleShot(0, this, [this] {
                if (window_.isVisible() && QGuiApplication::focusWindow() == nullptr) {
                    window_.raise();
                    window_.activateWindow();
                }
            });
        }
        return false;
    }

private:
    // The second click of a double-click comes within the desktop's double
    // click time of the first; the events of a busy machine come later than
    // that, and a second is left for them.
    static qint64 KeepingTime() { return QApplication::doubleClickInterval() + 1000; }

    QWidget& window_;
    QElapsedTimer shown_;
};

// Keeps the order of the dialogs up to date, gives a dialog the keyboard as
// it comes up (and keeps it there through a double-click's second click),
// and gives it back to its place in the main window, `gameWindow`, as it
// goes.
void WatchDialog(QWidget& window, QWidget* gameWindow) {
    new OnEvent(window, QEvent::Show, [&window] {
        QList<QPointer<QWidget>>& dialogs = Dialogs();
        dialogs.removeIf([&window](const QPointer<QWidget>& w) { return w.isNull() || w == &window; });
        dialogs.append(&window);
        window.raise();
        window.activateWindow();
    });
    new KeyboardKeeper(window);
    if (gameWindow == nullptr) return;
    new OnEvent(window, QEvent::Hide, [owner = QPointer<QWidget>(gameWindow)] { RestoreKeyboardPlace(owner); });
}

// The main window a window belongs to, through the dialogs it answers: the
// last of its owners.
QWidget* MainWindowOf(QWidget* window) {
    if (window == nullptr) return nullptr;
    window = window->window();
    const QWindow* root = window->windowHandle();
    if (root == nullptr) return window;
    while (root->transientParent() != nullptr) root = root->transientParent();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == root) return w;
    }
    return window;
}

// Where the keyboard was last in a main window.
constexpr const char* kKeyboardPlace = "krbKeyboardPlace";

class KeyboardPlace : public QObject {
public:
    explicit KeyboardPlace(QWidget& window) : QObject(&window), window_(window) {
        if (QWidget* now = window.focusWidget()) note(now);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { note(now); });
    }
    QWidget* place() const { return place_.data(); }

private:
    void note(QWidget* now) {
        // Only a control of this window; the keyboard leaving it for a
        // dialog, or for nowhere as the window is disabled, changes nothing.
        if (now != nullptr && now != &window_ && now->window() == &window_) place_ = now;
    }

    QWidget& window_;
    QPointer<QWidget> place_;
};

// Hands the keyboard on to the main window's topmost dialog whenever the
// main window itself is activated (a click on a cell or on its title bar)
// while a dialog is up: typing then reaches the dialog, never the disabled
// main window.
void WatchOwner(QWidget& owner) {
    new OnEvent(owner, QEvent::WindowActivate, [&owner] {
        QWidget* top = TopWindowOf(&owner);
        if (top != &owner) {
            top->raise();
            top->activateWindow();
        }
    });
}

// Marks a window whose dialogs are watched for.
constexpr const char* kWatched = "krbDialogOwner";

// The frame around a window as the window manager last drew one: the guess
// for a window not framed yet. All the game's windows get the same frame.
QMargins& LastFrame() {
    static QMargins frame;
    return frame;
}

class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget& window) : QObject(&window), window_(window) {
        // The window manager tells the frame a moment after the window is
        // on the screen, and no event of the window says when.
        watch_.setInterval(20);
        connect(&watch_, &QTimer::timeout, this, [this] {
            const QWindow* handle = window_.windowHandle();
            const bool framed = handle != nullptr && !handle->frameMargins().isNull();
            if (framed) place();
            if (framed || ++waited_ > 100) watch_.stop();
        });
    }

    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only when the window opens: a window the player has moved stays
        // where it was put when it comes back.
        if (watched == &window_ && event->type() == QEvent::Show && !opened_ && !event->spontaneous() &&
            !WindowSystemPlacesWindows()) {
            opened_ = true;
            place();
            watch_.start();
        }
        return false;
    }

private:
    QWidget& window_;
    QTimer watch_;
    int waited_ = 0;
    bool opened_ = false;
};

void FrameCentring::place() {
    if (WindowSystemPlacesWindows()) return;
    const QScreen* screen = window_.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QMargins frame;
    if (const QWindow* handle = window_.windowHandle()) frame = handle->frameMargins();
    if (frame.isNull())
        frame = LastFrame();
    else
        LastFrame() = frame;
    QRect outer(QPoint(0, 0), window_.size().grownBy(frame));
    outer.moveCenter(screen->availableGeometry().center());
    const QPoint inside = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (window_.geometry().topLeft() != inside) window_.setGeometry(QRect(inside, window_.size()));
}

// A dark line round the inside of a dialog where the window system draws no
// frame of its own. A Wayland compositor that leaves the decorations to the
// program gets Qt's title bar over the dialog, with a faint rim of the same
// light grey as the game's ground: a dialog over the main window would melt
// into it. The line is one pixel of the screen's, at the edge; the dialog's
// controls keep their margins inside it.
class DialogEdge : public QObject {
public:
    explicit DialogEdge(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        window.update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::Paint || painting_) return false;
        // The dialog paints itself first (straight to its handler, past
        // this filter); the line comes over it.
        painting_ = true;
        static_cast<QObject&>(window_).event(event);
        painting_ = false;
        QPainter p(&window_);
        const qreal px = 1.0 / window_.devicePixelRatioF();
        QPen pen(EdgeColour(), px);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(window_.rect()).adjusted(px / 2, px / 2, -px / 2, -px / 2));
        return true;
    }

private:
    QWidget& window_;
    bool painting_ = false;
};

class CloseRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void MakeDialogOf(QWidget& window, QWidget* gameWindow) {
    Qt::WindowFlags flags = window.windowFlags() & ~Qt::WindowType_Mask;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    window.setWindowFlags(flags | Qt::Dialog);
    window.setAttribute(Qt::WA_QuitOnClose, false);
    // Modal for the main window: besides keeping input from it, this tells
    // the window manager to hand the keyboard to the dialog whenever the
    // main window is clicked.
    if (window.windowModality() == Qt::NonModal) window.setWindowModality(Qt::WindowModal);
    QWidget* main = MainWindowOf(gameWindow);
    if (gameWindow != nullptr) {
        QWidget* owner = gameWindow->window();
        KeepKeyboardPlace(*main);
        if (!owner->property(kWatched).toBool()) {
            owner->setProperty(kWatched, true);
            WatchOwner(*owner);
        }
        owner->winId();
        window.winId();
        if (QWindow* handle = window.windowHandle()) handle->setTransientParent(owner->windowHandle());
    }
    WatchDialog(window, main);
    if (WindowSystemPlacesWindows()) DrawEdge(window);
}

QWidget* TopWindowOf(QWidget* gameWindow) {
    const QList<QPointer<QWidget>>& dialogs = Dialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        QWidget* w = it->data();
        if (w != nullptr && w->isVisible() && BelongsTo(w, gameWindow)) return w;
    }
    return gameWindow;
}

void CentreOnScreenByFrame(QWidget& window) {
    auto* centring = new FrameCentring(window);
    centring->place();  // where the window will open, should anyone ask before
    window.installEventFilter(centring);
}

void SetUpDialog(QWidget& dialog, const Design& design, double dpi, QWidget* gameWindow, OutsideClose close) {
    dialog.setFixedSize(PixelsOf(design, dialog.objectName().toStdString(), dpi).size());
    // The design fixes every control's size; at a large desktop font the
    // captions take a smaller one where theirs would be cut.
    FitCaptions(dialog);
    MakeDialogOf(dialog, gameWindow);
    if (close == OutsideClose::Refused) dialog.installEventFilter(new CloseRefusal(&dialog));
    CentreOnScreenByFrame(dialog);
}

QPushButton* DefaultButton(QWidget& parent, const QString& text, const Design& design, const char* name,
                           double dpi) {
    auto* button = new QPushButton(text, &parent);
    Place(*button, design, name, dpi);
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

void GiveBackGameWindow(QWidget* gameWindow) {
    if (gameWindow == nullptr) return;
    gameWindow->setEnabled(true);
    gameWindow->show();
    // Before the window is active again: the window system may activate it
    // only later (a Wayland compositor does, once the dialog has faded
    // away), and the keyboard then lands on its place at once.
    RestoreKeyboardPlace(gameWindow);
    gameWindow->raise();
    gameWindow->activateWindow();
}

void KeepKeyboardPlace(QWidget& gameWindow) {
    QWidget& window = *gameWindow.window();
    if (window.property(kKeyboardPlace).value<QObject*>() != nullptr) return;
    window.setProperty(kKeyboardPlace, QVariant::fromValue<QObject*>(new KeyboardPlace(window)));
}

QWidget* KeyboardPlaceOf(const QWidget* gameWindow) {
    if (gameWindow == nullptr) return nullptr;
    auto* note = static_cast<KeyboardPlace*>(gameWindow->window()->property(kKeyboardPlace).value<QObject*>());
    return note != nullptr ? note->place() : nullptr;
}

void RestoreKeyboardPlace(QWidget* gameWindow) {
    if (gameWindow == nullptr) return;
    QWidget* window = gameWindow->window();
    if (!window->isEnabled() || !window->isVisible() || TopWindowOf(window) != window) return;
    QWidget* place = KeyboardPlaceOf(window);
    if (place == nullptr || !place->isEnabled() || !place->isVisibleTo(window)) return;
    if (window->focusWidget() != place) place->setFocus(Qt::OtherFocusReason);
}

QColor EdgeColour() { return QColor(96, 96, 96); }

void DrawEdge(QWidget& window) {
    constexpr const char* kLined = "krbEdgeDrawn";
    if (window.property(kLined).toBool()) return;
    window.setProperty(kLined, true);
    new DialogEdge(window);
}

bool WindowSystemPlacesWindows() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace krb::widgets
