#pragma once
// What the game says when it has no graphical display to open its window on:
// one line on the standard error and exit status 1, in place of Qt's abort
// with its advice to reinstall.

namespace krb::start {

// The line the game prints, with its newline.
extern const char kNoDisplayLine[];

// Whether the environment names any display Qt could open the window on:
// DISPLAY, WAYLAND_DISPLAY or WAYLAND_SOCKET, a Wayland session, or a
// platform given by QT_QPA_PLATFORM or Qt's -platform option. Whether that
// display answers is learnt only when QApplication connects to it.
bool DisplayNamed(int argc, char** argv);

// Held while QApplication is made: when Qt reports that it could not connect
// to the display and then gives up, the game prints kNoDisplayLine and ends
// with status 1. Qt's other messages of that time are held back and passed
// on by release(), or by the destructor.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
    void release();
};

}  // namespace krb::start
