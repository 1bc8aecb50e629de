#!/usr/bin/python3
"""Which of the game's windows has the keyboard, through AT-SPI (pyatspi),
where the window system says nothing to an outside tool (Wayland).

  top_window.py active NAME           the game's active window is named NAME
  top_window.py focused WINDOW NAME   in the window named WINDOW, the object
                                      with the keyboard (or the current entry
                                      of the list with it) is named NAME (a
                                      NAME ending in * is a prefix)

Each check waits up to ten seconds and prints the game's windows when it
fails.
"""
import sys
import time

import pyatspi


def game():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and "krombiki" in (app.name or ""):
            return app
    return None


def windows(app):
    return [w for w in app if w is not None]


def active_names(app):
    return [w.name for w in windows(app) if w.getState().contains(pyatspi.STATE_ACTIVE)]


def focused_names(window):
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            if child.getState().contains(pyatspi.STATE_FOCUSED):
                found.append(child.name)
            walk(child)

    walk(window)
    return found


def matches(name, wanted):
    return name.startswith(wanted[:-1]) if wanted.endswith("*") else name == wanted


def check(what, args):
    app = game()
    if app is None:
        return "the game is not on the bus"
    if what == "active":
        names = active_names(app)
        return None if names == [args[0]] else f"the active window is {names}, not {args[0]!r}"
    if what == "focused":
        for w in windows(app):
            if w.name == args[0]:
                names = focused_names(w)
                # A list with the keyboard reads as focused, and so does
                # its current entry.
                if any(matches(n, args[1]) for n in names):
                    return None
                return f"in {args[0]!r} the keyboard is on {names}, not on {args[1]!r}"
        return f"no window {args[0]!r}"
    sys.exit(f"unknown check {what}")


def main():
    what, args = sys.argv[1], sys.argv[2:]
    deadline = time.monotonic() + 10
    problem = check(what, args)
    while problem is not None and time.monotonic() < deadline:
        time.sleep(0.05)
        problem = check(what, args)
    if problem is None:
        return 0
    print("FAILED:", problem)
    app = game()
    if app is not None:
        for w in windows(app):
            marks = [n for n, s in (("active", pyatspi.STATE_ACTIVE), ("showing", pyatspi.STATE_SHOWING))
                     if w.getState().contains(s)]
            print(f"  {w.getRoleName()} {w.name!r} {' '.join(marks)}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
