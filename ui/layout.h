#pragma once
// The design of the main window `Game` and of the about dialog `AboutPr`:
// every control's place and size in twips, relative to the window or frame
// that holds it, as drawn for a screen of 9600 x 7200 twips. The windows are
// built from these tables and nowhere else holds a control's place.

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/scaling.h"

namespace krb::ui {

// The window itself comes first. Its size is the room its controls need: the
// window manager's frame and title bar are added around it, so nothing of
// the panel is cut off however tall the title bar is.
inline widgets::Design GameDesignLayout() {
    return {
        {"Game", nullptr, {0, 0, 7065, 4875}},
        {"Pole0", "Game", {120, 120, 456, 468}},
        {"Red", "Game", {960, 120, 570, 585}, true},
        {"Blue", "Game", {1440, 120, 570, 585}, true},
        {"Green", "Game", {1920, 120, 570, 585}, true},
        {"Ser", "Game", {2400, 120, 570, 585}, true},
        {"Brown", "Game", {2880, 120, 570, 585}, true},
        {"ColorOfShar", "Game", {3360, 120, 492, 492}},
        {"Frame1", "Game", {4800, 0, 2172, 4812}},
        {"Frame2", "Frame1", {120, 120, 1932, 372}},
        {"Label1", "Frame2", {120, 120, 492, 252}},
        {"Score", "Frame2", {600, 120, 1332, 252}},
        {"Picture1", "Frame1", {120, 600, 1932, 1452}},
        {"NewGame", "Frame1", {120, 2160, 1932, 372}},
        {"Records", "Frame1", {120, 2520, 1932, 372}},
        {"Saving", "Frame1", {120, 2880, 1932, 372}},
        {"Loading", "Frame1", {120, 3240, 1932, 372}},
        {"Sound", "Frame1", {120, 3600, 1932, 375}},
        {"About", "Frame1", {120, 3960, 1932, 372}},
        {"ExitPr", "Frame1", {120, 4320, 1932, 372}},
    };
}

// The about dialog is never fitted to the screen.
inline widgets::Design AboutDesignLayout() {
    return {
        {"AboutPr", nullptr, {0, 0, 5730, 2415}},
        {"lblTitle", "AboutPr", {120, 240, 5412, 1200}},
        {"lblDescription", "AboutPr", {120, 1320, 3888, 216}},
        {"cmdOK", "AboutPr", {1080, 1920, 3420, 345}},
    };
}

}  // namespace krb::ui
