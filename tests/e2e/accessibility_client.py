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
  write <text>                inserts <text> (lines broken by real line breaks) at the start of
                              the editor with the focus and waits until it holds just that
  menus <name>...             waits until the menu bar holds menus of these names, in order
  controls <window> <name>... waits for the window and checks that every control in it that
                              takes the focus has a name, these names among them
  marks <editor> <offset>=<word>...
                              waits until the editor of that name reads exactly these marks in
                              its text attributes, each with the word for its kind
  report <name> <text>        waits until the text control of that name holds <text>
  live <seconds>              prints "listening", then for that long hears the status bar's
                              names as they change; checks they come at most once a second
Every wait ends with a failure after 20 seconds.
"""
import sys
import time

import pyatspi
from atspi_wait import Waiter
from gi.repository import GLib

LIMIT = 20.0


WAITER = Waiter("client", LIMIT, 0.05)
fail = WAITER.fail
wait_for = WAITER.wait_for
application = WAITER.application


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


def editor(pid, name=None):
    """The editor of that name, or the one with the focus, or the first one."""
    app = application(pid)

    def probe():
        if name is not None:
            return find(app, lambda n: is_editor(n) and n.name == name)
        focused = find(app, lambda n: is_editor(n) and n.getState().contains(pyatspi.STATE_FOCUSED))
        return focused or find(app, is_editor)

    return wait_for("the radiogram editor" + (" " + name if name else ""), probe)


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


def controls(pid, window, names):
    app = application(pid)
    frame = wait_for("the window " + window,
                     lambda: find(app, lambda n: n.name == window and n.getRole() in
                                  (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)))

    def focusable():
        found = []
        stack = [frame]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if node is not frame and node.getState().contains(pyatspi.STATE_FOCUSABLE):
                found.append(node)
            stack.extend(node[i] for i in range(node.childCount))
        return found

    nodes = wait_for("the window's controls", lambda: focusable() or None)
    unnamed = [n.getRoleName() for n in nodes if not n.name.strip()]
    if unnamed:
        fail("%d of %d focusable controls have no name: %s" % (len(unnamed), len(nodes),
                                                              ", ".join(unnamed)))
    have = set(n.name for n in nodes)
    missing = [name for name in names if name not in have]
    if missing:
        fail("no control named %r among %r" % (missing, sorted(have)))
    print("%d focusable controls, all named" % len(nodes))


def attributes_of(text, offset):
    """The attributes of the run at offset as a dictionary, with the run's end."""
    found, start, end = text.getAttributeRun(offset, False)
    if not isinstance(found, dict):  # pyatspi gives "name:value" strings
        found = dict(item.split(":", 1) for item in found if ":" in item)
    return found, start, end


def marks(pid, name, expected):
    """The marks are the characters with an "invalid" attribute, which says the mark's kind."""
    node = editor(pid, name)
    wanted = dict((int(o), k) for o, k in (e.split("=", 1) for e in expected))

    def read():
        text = node.queryText()
        found = {}
        offset = 0
        while offset < text.characterCount:
            attrs, _, end = attributes_of(text, offset)
            if "invalid" in attrs:
                found[offset] = attrs["invalid"]
            offset = max(end, offset + 1)
        return found

    try:
        wait_value("the marks", wanted, read)
    finally:
        text = node.queryText()
        for offset in sorted(wanted):
            print("attributes at %d: %r" % (offset, attributes_of(text, offset)), file=sys.stderr)


def report(pid, name, wanted):
    app = application(pid)
    node = wait_for("the text " + name, lambda: find(
        app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name == name))
    wait_for("%r in the text %s" % (wanted, name),
             lambda: True if wanted in text_of(node) else None)


def live(pid, seconds):
    app = application(pid)
    heard = []

    def listener(event):
        source = event.source
        try:
            parent = source.parent
            if parent is None or parent.getRole() != pyatspi.ROLE_STATUS_BAR:
                return
            heard.append((time.monotonic(), source.name))
        except Exception:  # the object went while the event came
            pass

    wait_for("the status bar", lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR))
    loop = GLib.MainLoop()
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    print("listening", flush=True)
    loop.run()
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
    for at, name in heard:
        print("%.3f %s" % (at - heard[0][0], name))
    if len(set(name for _, name in heard)) < 3:
        fail("the status bar told %d names, expected the progress as it changes" % len(heard))
    # The program spaces them a second apart; the bus may bring one a little early.
    gaps = [b[0] - a[0] for a, b in zip(heard, heard[1:])]
    if min(gaps) < 0.9:
        fail("two names came %.3f s apart" % min(gaps))


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    pid = int(sys.argv[1])
    command, args = sys.argv[2], sys.argv[3:]
    if command == "menus":
        menus(pid, args)
        return
    others = {"controls": lambda: controls(pid, args[0], args[1:]),
              "marks": lambda: marks(pid, args[0], args[1:]),
              "report": lambda: report(pid, args[0], args[1]),
              "live": lambda: live(pid, float(args[0]))}
    if command in others:
        others[command]()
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
    elif command == "write":
        node.queryEditableText().insertText(0, args[0], len(args[0]))
        wait_value("the written text", args[0], lambda: text_of(node))
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main()
