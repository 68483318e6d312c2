#!/usr/bin/python3
"""The typical road through the accessibility bus alone, as automation drives a program.

Listens for the program's events, says so by creating READY_FILE, waits for the program to
come up, then presses Run Option, reads the preset, sets 42, presses OK, reads the message
and dismisses it: every step by an accessible action or text call, never by a key or a
click. Writes what it saw (the tree and the events of each step, and with the dialog up
where the dialog and its text box are) to TRANSCRIPT_FILE.

Usage: road.py READY_FILE TRANSCRIPT_FILE
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 60.0
APP = "OptionApp"

events = []


def describe(obj):
    try:
        return f"{obj.getRoleName()} '{obj.name}'"
    except Exception:
        return "gone"


def on_event(event):
    try:
        if event.host_application.name != APP:
            return
    except Exception:
        return
    line = f"{event.type} {describe(event.source)}"
    if event.type.startswith("object:state-changed") or event.type.startswith("object:text-changed"):
        line += f" {event.detail1}"
    if event.type.startswith("object:text-changed"):
        line += f" {event.detail2} '{event.any_data}'"
    events.append(line)


def pump():
    """Serves the bus for at most 50 ms."""
    context = GLib.MainContext.default()
    GLib.timeout_add(50, lambda: False)
    context.iteration(True)
    while context.pending():
        context.iteration(False)


def wait_for(what, condition):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        pump()
    raise SystemExit(f"timed out waiting for {what}; events: {events}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def find(root, role, name):
    for child in root:
        if child is None:
            continue
        if child.getRoleName() == role and child.name == name:
            return child
        found = find(child, role, name)
        if found:
            return found
    return None


def tree(obj, depth=0):
    states = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
    line = "  " * depth + f"{describe(obj)} [{','.join(states)}]"
    for relation in obj.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        line += f" {kind} {describe(relation.getTarget(0))}"
    if "Action" in pyatspi.listInterfaces(obj):
        action = obj.queryAction()
        line += f" action {action.getName(0)}"
        if action.getKeyBinding(0):
            line += f" {action.getKeyBinding(0)}"
    lines = [line]
    for child in obj:
        lines += tree(child, depth + 1)
    return lines


def extents(obj):
    """Where the object is, on the screen and in its window."""
    component = obj.queryComponent()
    boxes = [component.getExtents(kind) for kind in (pyatspi.DESKTOP_COORDS, pyatspi.WINDOW_COORDS)]
    screen, window = (f"({b.x}, {b.y}, {b.width}, {b.height})" for b in boxes)
    return f"extents {describe(obj)} screen {screen} window {window}"


def event_seen(line):
    return lambda: line in events


def main(ready_file, transcript_file):
    types = ["window", "focus", "object:state-changed", "object:text-changed", "object:text-caret-moved",
             "object:text-selection-changed", "object:children-changed"]
    pyatspi.Registry.registerEventListener(on_event, *types)
    open(ready_file, "w").close()
    out = []

    def step(name, last_event):
        wait_for(last_event, event_seen(last_event))
        app = application()
        out.append(f"== {name}")
        out.extend(tree(app))
        out.append("-- events")
        out.extend(events)
        events.clear()
        return app

    app = wait_for("the program on the desktop", application)
    app = step("main window", "focus: push button 'Run Option'")

    button = find(app, "push button", "Run Option")
    pressed = button.queryAction().doAction(0)
    # The call returns before the dialog's modal loop runs: a call held by it would never end.
    out.append(f"click answered: {pressed}")
    app = step("the dialog", "focus: text 'Option'")

    box = find(app, "text", "Option")
    text = box.queryText()
    out.append(f"text '{text.getText(0, -1)}' selections {text.getNSelections()} "
               f"selection {text.getSelection(0)} caret {text.caretOffset}")
    out.append(extents(find(app, "dialog", "Option")))
    out.append(extents(box))
    out.append(f"set: {box.queryEditableText().setTextContents('42')}")
    app = step("42 set", "object:text-selection-changed text 'Option'")
    out.append(f"text '{text.getText(0, -1)}' caret {text.caretOffset}")

    find(app, "push button", "OK").queryAction().doAction(0)
    app = step("the message", "focus: push button 'OK'")
    alert = find(app, "alert", APP)
    out.append(f"message: {[child.name for child in alert if child.getRoleName() == 'label']}")

    find(alert, "push button", "OK").queryAction().doAction(0)
    step("back", "focus: push button 'Run Option'")

    with open(transcript_file, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
