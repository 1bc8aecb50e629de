#pragma once
// What the game asks of Qt before its application object is made: a ball
// that blinks wakes the game five times a second, and each wake-up is to
// cost little. Each choice holds unless the player's environment names it.
//
// - Qt's own event loop rather than GLib's (QT_NO_GLIB): the game runs no
//   GLib sources, and GLib's loop costs a fifth of a blink's processor time
//   in its own bookkeeping. The desktop's GTK settings are still read.
// - On X, the window's pixels go to the X server through the connection
//   rather than through shared memory (QT_XCB_NO_MITSHM). The blink puts one
//   cell of 34 x 35 pixels on the screen at each tick; through shared memory
//   each put first waits for the X server to be done with the last one, a
//   round trip that wakes two threads and costs more than copying the cell.
//   The whole window, at the start and when uncovered, is a few megabytes at
//   most through a local socket.
// - Where the desktop runs an accessibility bus, the game joins it at the
//   start whether a screen reader listens yet or not
//   (QT_LINUX_ACCESSIBILITY_ALWAYS_ON). Qt 6.4 reads once, at the start,
//   whether one listens, and never hears it change: a screen reader started
//   after the game would find no game. Where there is no such bus (no
//   desktop session, no AT-SPI), nothing changes and nothing is asked.

namespace krb::start {

// Call before the application object is made.
void ChooseQtOptions();

// The C library's characters in UTF-8 whatever locale the game was started
// under (none at all with `env -i`): Qt hands every text to the system in
// UTF-8, and Xlib converts the window's legacy title (WM_NAME, which older
// window managers and tools read) by the C library's character set, so under
// the C locale "Кромбики" came out as Latin-1 rubbish. Only the character set
// changes (LC_CTYPE): the language is the locale's, with UTF-8 letters, or C
// where that language has no UTF-8 locale installed. A UTF-8 locale is left
// as it is. Call after the application object is made, which reads the
// locale, and before any window is shown.
void UseUtf8Characters();

}  // namespace krb::start
