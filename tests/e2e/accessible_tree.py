#!/usr/bin/python3
"""What a screen reader sees of the game, through AT-SPI (pyatspi).

  accessible_tree.py loaded        the known saved game: its cells, the score
                                   and the controls' names
  accessible_tree.py selected      the ball of column 1, row 1 is selected
  accessible_tree.py focused NAME  the object with the keyboard is named NAME
  accessible_tree.py has NAME...   objects of these names are in the tree
  accessible_tree.py board N       exactly N cells hold a ball, and the red
                                   ball of column 10, row 10 is the selected one

Each check waits up to ten seconds for the tree to show it and prints the
tree it saw when it fails.
"""
import sys
import time

import pyatspi


def game_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or "krombiki" not in (app.name or ""):
            continue
        for child in app:
            if child is not None and child.name == "Кромбики":
                return child
    return None


def descendants(node, depth=0):
    for child in node:
        if child is None:
            continue
        yield child, depth
        yield from descendants(child, depth + 1)


def shown(node):
    states = node.getState()
    marks = [n for n, s in (("selected", pyatspi.STATE_SELECTED), ("checked", pyatspi.STATE_CHECKED),
                            ("focused", pyatspi.STATE_FOCUSED)) if states.contains(s)]
    return f"{node.getRoleName()} {node.name!r} {' '.join(marks)}"


def check_loaded(window):
    problems = []
    nodes = [n for n, _ in descendants(window)]
    cells = {n.name: n for n in nodes if n.getRoleName() == "table cell" and n.name.startswith("Клетка ")}
    if len(cells) != 100:
        problems.append(f"{len(cells)} cells, not 100")
    for name in ("Клетка 1, 1: синий шар", "Клетка 3, 5: зелёный шар", "Клетка 10, 10: красный шар",
                 "Клетка 2, 1: пусто", "Клетка 5, 3: пусто", "Клетка 4, 4: коричневый шар",
                 "Клетка 7, 2: сиреневый шар", "Клетка 10, 5: синий шар", "Клетка 10, 8: синий шар",
                 "Клетка 10, 9: пусто"):
        if name not in cells:
            problems.append(f"no cell {name!r}")
    labels = [n.name for n in nodes if n.getRoleName() == "label"]
    if "Очки: 24" not in labels:
        problems.append(f"the score is not read as 'Очки: 24' (labels: {labels})")
    buttons = {n.name: n for n in nodes if n.getRoleName() in ("push button", "check box", "toggle button")}
    for name in ("Новая игра", "Таблица рекордов", "Сохранить игру", "Загрузить игру", "Звуки",
                 "О программе", "Выход"):
        if name not in buttons:
            problems.append(f"no button {name!r}")
    if "Звуки" in buttons and not buttons["Звуки"].getState().contains(pyatspi.STATE_CHECKED):
        problems.append("Звуки is not read as on")
    # The panels only group the controls, and a screen reader hears no word
    # of them; the spoken notices are named by the message they show.
    unnamed = [shown(n) for n in nodes
               if not n.name and n.getRoleName() not in ("panel", "status bar", "notification")]
    if unnamed:
        problems.append(f"controls without a name: {unnamed}")
    frames = [shown(n) for n in nodes if n.getRoleName() == "frame"]
    if frames:
        problems.append(f"controls told as windows of their own: {frames}")
    return problems


def check_selected(window):
    for node, _ in descendants(window):
        if node.name.startswith("Клетка 1, 1:"):
            if node.name != "Клетка 1, 1: синий шар, выбран":
                return [f"the selected cell reads {node.name!r}"]
            if not node.getState().contains(pyatspi.STATE_SELECTED):
                return ["the selected cell is not in the selected state"]
            return []
    return ["no cell of column 1, row 1"]


def check_focused(window, name):
    focused = [n for n, _ in descendants(window) if n.getState().contains(pyatspi.STATE_FOCUSED)]
    if [n.name for n in focused] != [name]:
        return [f"the keyboard is on {[n.name for n in focused]}, not on {name!r}"]
    return []


def check_board(window, balls):
    cells = [n for n, _ in descendants(window) if n.getRoleName() == "table cell" and n.name.startswith("Клетка ")]
    held = sorted(n.name for n in cells if not n.name.endswith(": пусто"))
    selected = [n.name for n in cells if n.getState().contains(pyatspi.STATE_SELECTED)]
    problems = []
    if len(cells) != 100:
        problems.append(f"{len(cells)} cells, not 100")
    if len(held) != balls:
        problems.append(f"{len(held)} cells hold a ball, not {balls}: {held}")
    if selected != ["Клетка 10, 10: красный шар, выбран"]:
        problems.append(f"the cells read as selected: {selected}")
    return problems


def check_has(window, names):
    present = {n.name for n, _ in descendants(window)}
    return [f"nothing named {name!r}" for name in names if name not in present]


def main():
    what = sys.argv[1]
    # A busy machine makes every walk of the tree over the bus slow.
    deadline = time.monotonic() + 20
    problems = ["no window named Кромбики"]
    while time.monotonic() < deadline:
        window = game_window()
        if window is not None:
            if what == "loaded":
                problems = check_loaded(window)
            elif what == "selected":
                problems = check_selected(window)
            elif what == "focused":
                problems = check_focused(window, sys.argv[2])
            elif what == "board":
                problems = check_board(window, int(sys.argv[2]))
            elif what == "has":
                problems = check_has(window, sys.argv[2:])
            else:
                sys.exit(f"unknown check {what}")
            if not problems:
                print(f"{what}: as a screen reader should hear it")
                return 0
        time.sleep(0.3)
    for p in problems:
        print("FAILED:", p)
    window = game_window()
    if window is not None:
        for node, depth in descendants(window):
            print("  " * depth, shown(node))
    return 1


if __name__ == "__main__":
    sys.exit(main())
