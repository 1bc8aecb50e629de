#pragma once
// What makes a window a dialog of the game: it belongs to the main window
// (the window system keeps it above the main window, minimises it with it and
// gives it the keyboard when the main window is clicked), it is centred on the
// screen by its outer frame, it may refuse a close from outside, and when it
// goes it gives the main window back in front.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/design.h"

class QPushButton;

namespace krb::widgets {

// Makes `window`, a window with no parent widget, a dialog of `gameWindow`:
// a dialog-type window whose owner is the main window, modal for it, off the
// task bar, that does not keep the program running by itself. A parent
// widget is not used on purpose: disabling the main window would disable its
// children too, and the game disables the main window while its dialogs are
// up. The main window may be hidden; the dialog still belongs to it.
void MakeDialogOf(QWidget& window, QWidget* gameWindow);

// The topmost dialog of the game that is on the screen, or `gameWindow` when
// none is up: the owner a new message box belongs to, so that a box over a
// dialog stays above that dialog.
QWidget* TopWindowOf(QWidget* gameWindow);

// Centres `window` on its screen by its outer frame: the title bar and the
// borders that the window manager adds count. The frame is known only once
// the window manager has framed the window, so the window is placed by the
// best guess when it shows (the frame of a window framed before) and placed
// again as soon as its own frame is known.
void CentreOnScreenByFrame(QWidget& window);

// Whether a dialog may be closed from outside the program.
enum class OutsideClose { Allowed, Refused };

// Sets up a dialog of `gameWindow` from its design: fixed at the size of the
// design's row named after the dialog, made a dialog of the main window
// (MakeDialogOf), refusing a close from outside the program (the window
// manager's close, Alt+F4) when `close` says so, so that it goes only
// through its own buttons, and centred on the screen by its frame. Its
// captions are fitted to their controls (FitCaptions), so the controls it
// holds are placed before.
void SetUpDialog(QWidget& dialog, const Design& design, double dpi, QWidget* gameWindow, OutsideClose close);

// The dialog's default button, placed by its row `name` of the design:
// Enter anywhere in the dialog presses it, as a click does.
QPushButton* DefaultButton(QWidget& parent, const QString& text, const Design& design, const char* name,
                           double dpi);

// The main window back from a dialog: enabled, shown and in front, with the
// keyboard where it was before the dialog opened (KeepKeyboardPlace).
void GiveBackGameWindow(QWidget* gameWindow);

// Notes, from now on, which control of `gameWindow` last had the keyboard:
// the board's cursor cell or a button. Disabling the main window for a
// dialog takes the keyboard from that control and Qt forgets it; without the
// note the keyboard would come back on the first button, "Новая игра", and
// the next Space meant for the board would deal a new game. The note is
// given back whenever the main window comes back from a dialog or a message
// box.
void KeepKeyboardPlace(QWidget& gameWindow);

// The control of `gameWindow` that last had the keyboard, if it is still
// there.
QWidget* KeyboardPlaceOf(const QWidget* gameWindow);

// Puts the keyboard back on that control, when the main window takes input
// (enabled and shown) and no dialog of the game is up. On a window that is
// not active yet it is where the keyboard lands once the window system
// activates the window.
void RestoreKeyboardPlace(QWidget* gameWindow);

// The colour of the line drawn round the inside of a dialog (DrawEdge): on
// the game's light grey ground, 4 : 1 and more, where a border needs 3 : 1.
QColor EdgeColour();

// Draws a dark line round the inside of `window`, a dialog, from now on.
// Every dialog of the game gets one where the window system places the
// windows (a Wayland compositor, which leaves the frame to the program).
void DrawEdge(QWidget& window);

// Whether the window system places the windows itself (a Wayland
// compositor): a program's own move of a window is then ignored, and none
// is tried.
bool WindowSystemPlacesWindows();

}  // namespace krb::widgets
