#!/usr/bin/python3
"""The game's windows as it told the compositor, read from its Wayland log
(WAYLAND_DEBUG=client): each top-level window by its title, with the window
it named as its parent and its size with and without the frame Qt draws
round it where the compositor leaves the decorations to the program.

  wayland_windows.py LOG list             one line a window: title, parent's
                                          title, inside W x H, with frame W x H
  wayland_windows.py LOG size TITLE       the inside of the last window of that
                                          title, "W H"
  wayland_windows.py LOG check TITLE PARENT|-
                                          status 0 when every window of that
                                          title had a title bar and a frame, and
                                          named PARENT's window as its parent
                                          (- for none); else what was wrong
"""
import re
import sys

CALL = re.compile(r'->\s+(\w+)@(\d+)\.(\w+)\((.*)\)\s*$')


def windows(log):
    """Every top-level window of the log, in order, as a dict."""
    toplevel_of_surface = {}  # xdg_surface id -> the window's dict
    live = {}  # xdg_toplevel id -> the window's dict
    found = []
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = CALL.search(line)
            if not m:
                continue
            kind, oid, request, args = m.group(1), int(m.group(2)), m.group(3), m.group(4)
            if kind == 'xdg_surface' and request == 'get_toplevel':
                new = re.search(r'xdg_toplevel@(\d+)', args)
                if new:
                    w = {'title': None, 'parent': None, 'inside': None, 'outer': None}
                    live[int(new.group(1))] = w
                    toplevel_of_surface[oid] = w
                    found.append(w)
            elif kind == 'xdg_surface' and request == 'set_window_geometry' and oid in toplevel_of_surface:
                nums = [int(n) for n in re.findall(r'-?\d+', args)]
                if len(nums) == 4:
                    toplevel_of_surface[oid]['outer'] = (nums[2], nums[3])
            elif kind == 'xdg_surface' and request == 'destroy':
                toplevel_of_surface.pop(oid, None)
            elif kind == 'xdg_toplevel' and oid in live:
                w = live[oid]
                if request == 'set_title':
                    t = re.match(r'"(.*)"$', args)
                    w['title'] = t.group(1) if t else args
                elif request == 'set_parent':
                    p = re.search(r'xdg_toplevel@(\d+)', args)
                    w['parent'] = live.get(int(p.group(1))) if p else None
                elif request == 'set_min_size':
                    nums = [int(n) for n in re.findall(r'-?\d+', args)]
                    if len(nums) == 2:
                        w['inside'] = tuple(nums)
                elif request == 'destroy':
                    live.pop(oid, None)
    return found


def title(w):
    return w['title'] if w else '-'


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    found = windows(sys.argv[1])
    command = sys.argv[2]
    if command == 'list':
        for w in found:
            print(f"{title(w)}\t{title(w['parent'])}\t{w['inside']}\t{w['outer']}")
        return 0
    named = [w for w in found if w['title'] == (sys.argv[3] if len(sys.argv) > 3 else None)]
    if command == 'size' and len(sys.argv) == 4:
        if not named or not named[-1]['inside']:
            return 1
        print(*named[-1]['inside'])
        return 0
    if command == 'check' and len(sys.argv) == 5:
        if not named:
            print(f'no window "{sys.argv[3]}"')
            return 1
        wrong = 0
        for w in named:
            if title(w['parent']) != sys.argv[4]:
                print(f'"{w["title"]}" named "{title(w["parent"])}" as its parent, not "{sys.argv[4]}"')
                wrong += 1
            inside, outer = w['inside'], w['outer']
            # A title bar is some 20 pixels and more; the frame's sides a few.
            if not inside or not outer or outer[1] - inside[1] < 20 or outer[0] - inside[0] < 2:
                print(f'"{w["title"]}" has no title bar and frame: inside {inside}, with its frame {outer}')
                wrong += 1
        return 1 if wrong else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main())
