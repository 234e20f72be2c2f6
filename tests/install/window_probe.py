#!/usr/bin/python3
"""Reads and presses the running Velquin window through the desktop's accessibility bus.

    window_probe.py label TEXT     waits until a label of the window shows TEXT
    window_probe.py pane TEXT      waits until the output pane holds the line TEXT
    window_probe.py press NAME     presses the button NAME

Each waits up to 20 seconds for the window and what it looks for; exit status 1 if it is not
found, with what the window shows instead.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

WAIT_SECONDS = 20


def nodes(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from nodes(child)


def window():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "velquin":
            return app
    return None


def shown(role):
    app = window()
    return [] if app is None else [n for n in nodes(app) if n.get_role_name() == role]


def pane_lines():
    for node in shown("text"):
        if node.get_name() == "计算输出":
            return Atspi.Text.get_text(node, 0, -1).splitlines()
    return []


def wait_for(found, describe):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        if found():
            return 0
        time.sleep(0.2)
    print(f"not found; the window shows: {describe()}", file=sys.stderr)
    return 1


def press(name):
    def buttons():
        return [n for n in shown("push button") if n.get_name() == name]

    if wait_for(lambda: buttons(), lambda: [n.get_name() for n in shown("push button")]):
        return 1
    Atspi.Action.do_action(buttons()[0], 0)
    return 0


def main(command, text):
    if command == "label":
        labels = lambda: [n.get_name() for n in shown("label")]  # noqa: E731
        return wait_for(lambda: text in labels(), labels)
    if command == "pane":
        return wait_for(lambda: text in pane_lines(), pane_lines)
    if command == "press":
        return press(text)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
