#!/usr/bin/env python3
"""A screen reader's view of the program through AT-SPI: finds the program by its process,
reads its radiogram editor and menus, and acts through the editable-text interface.

Usage: accessibility_client.py <pid> <command> [arguments]
  wait-text <text>            waits until the editor's text is <text> (\\n between lines)
  wait-change <text>          waits until the editor's text is other than <text>, prints it
  wait-name <name>            waits until the editor is named <name>
  wait-caret <offset>         waits until the caret stands at <offset>
  wait-selection <start> <end>
  at <offset> line|word <text>
                              checks the line or the word at <offset>
  extents <offset>            prints x y width height of a character (desktop coordinates)
                              after checking it against its neighbours and the editor
  insert <offset> <text>      inserts through the interface and waits for the reader's
                              text-changed event carrying exactly that text
  menus <name>...             waits until the menu bar holds menus of these names, in order
Every wait ends with a failure after 20 seconds.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

LIMIT = 20.0


def fail(message):
    print("client: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    """Polls probe until it gives something other than None."""
    deadline = time.monotonic() + LIMIT
    last = None
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception as error:  # the tree changes while it is read
            found = None
            last = error
        if found is not None:
            return found
        time.sleep(0.05)
    fail("timed out waiting for %s%s" % (what, " (%s)" % last if last else ""))


def application(pid):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    return wait_for("the program on the accessibility bus", probe)


def find(root, predicate):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if predicate(node):
            return node
        stack.extend(node[i] for i in range(node.childCount - 1, -1, -1))
    return None


def is_editor(node):
    states = node.getState()
    return (node.getRole() == pyatspi.ROLE_TEXT
            and states.contains(pyatspi.STATE_EDITABLE)
            and states.contains(pyatspi.STATE_MULTI_LINE)
            and states.contains(pyatspi.STATE_SHOWING))


def editor(pid):
    app = application(pid)
    return wait_for("the radiogram editor", lambda: find(app, is_editor))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def wait_value(what, expected, read):
    seen = []

    def probe():
        seen[:] = [read()]
        return True if seen[0] == expected else None

    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        if probe():
            return
        time.sleep(0.05)
    fail("%s: expected %r, got %r" % (what, expected, seen[0] if seen else None))


def check_extents(node, offset):
    text = node.queryText()
    coords = pyatspi.DESKTOP_COORDS
    x, y, w, h = text.getCharacterExtents(offset, coords)
    if w <= 0 or h <= 0:
        fail("character %d has no size: %r" % (offset, (x, y, w, h)))
    ex, ey, ew, eh = node.queryComponent().getExtents(coords)
    if not (ex <= x and x + w <= ex + ew and ey <= y and y + h <= ey + eh):
        fail("character %d at %r lies outside the editor %r" % (offset, (x, y, w, h),
                                                                 (ex, ey, ew, eh)))
    nx, ny, _, _ = text.getCharacterExtents(offset + 1, coords)
    if (nx, ny) != (x + w, y):
        fail("the next character starts at %r, not at %r" % ((nx, ny), (x + w, y)))
    back = text.getOffsetAtPoint(x + w // 2, y + h // 2, coords)
    if back != offset:
        fail("the point in the middle of character %d gives offset %d" % (offset, back))
    print(x, y, w, h)


def insert(node, offset, inserted):
    heard = []
    loop = GLib.MainLoop()

    def listener(event):
        if event.source == node and event.any_data == inserted:
            heard.append((event.detail1, event.detail2))
            loop.quit()

    pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert")
    GLib.timeout_add(int(LIMIT * 1000), loop.quit)
    GLib.idle_add(lambda: node.queryEditableText().insertText(offset, inserted,
                                                             len(inserted)) and False)
    loop.run()
    pyatspi.Registry.deregisterEventListener(listener, "object:text-changed:insert")
    if heard != [(offset, len(inserted))]:
        fail("the insertion was heard as %r, expected %r" % (heard, [(offset, len(inserted))]))


def menus(pid, names):
    app = application(pid)

    def probe():
        bar = find(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR)
        if bar is None:
            return None
        return [bar[i].name for i in range(bar.childCount)]

    found = wait_for("the menu bar", probe)
    wait_value("the menus", names, probe)
    print(" | ".join(found))


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    pid = int(sys.argv[1])
    command, args = sys.argv[2], sys.argv[3:]
    if command == "menus":
        menus(pid, args)
        return
    node = editor(pid)
    if command == "wait-text":
        wait_value("the text", args[0].replace("\\n", "\n"), lambda: text_of(node))
    elif command == "wait-change":
        old = args[0].replace("\\n", "\n")
        changed = wait_for("a change of the text",
                           lambda: (lambda t: t if t != old else None)(text_of(node)))
        print(changed.replace("\n", "\\n"))
    elif command == "wait-name":
        wait_value("the name", args[0], lambda: node.name)
    elif command == "wait-caret":
        wait_value("the caret", int(args[0]), lambda: node.queryText().caretOffset)
    elif command == "wait-selection":
        def selection():
            text = node.queryText()
            return tuple(text.getSelection(0)) if text.getNSelections() > 0 else None
        wait_value("the selection", (int(args[0]), int(args[1])), selection)
    elif command == "at":
        boundary = {"line": pyatspi.TEXT_BOUNDARY_LINE_START,
                    "word": pyatspi.TEXT_BOUNDARY_WORD_START}[args[1]]
        expected = args[2].replace("\\n", "\n")
        wait_value("the %s at %s" % (args[1], args[0]), expected,
                   lambda: node.queryText().getTextAtOffset(int(args[0]), boundary)[0])
    elif command == "extents":
        check_extents(node, int(args[0]))
    elif command == "insert":
        insert(node, int(args[0]), args[1])
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main()
