#!/usr/bin/env python3
"""What a screen reader finds in the course and progress windows, through AT-SPI: the texts of
their labels, a text box's text, a spin box's value, a table's cells and a widget's description.

Usage: course_reader.py <pid> <command> [arguments]
  label <regex>          waits until a shown label's text matches, prints it
  no-label <regex>       waits until no shown label's text matches
  text <name>            waits until the text box so named holds text, prints it
  value <name>           prints the value of the spin box so named
  cells <name>           prints the names of the table's cells so named, one a line
  description <name>     waits until the widget so named has a description, prints it
  press <name>           presses the button so named
  item <name>            waits until a menu item so named shows
Every wait ends with a failure after 20 seconds, or READER_SECONDS.
"""
import os
import re
import sys

import pyatspi

# The readers' shared waits live beside the end-to-end tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from atspi_wait import Waiter

LIMIT = float(os.environ.get("READER_SECONDS", "20"))


WAITER = Waiter("reader", LIMIT, 0.1)
fail = WAITER.fail
wait_for = WAITER.wait_for
application = WAITER.application


def nodes(root):
    """Every shown node under root, depth first; a table's cells are left to its reader."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if node is not root and not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        yield node
        if node.getRole() != pyatspi.ROLE_TABLE:
            stack.extend(node[i] for i in range(node.childCount - 1, -1, -1))


def labels(app):
    return [n.name for n in nodes(app) if n.getRole() == pyatspi.ROLE_LABEL]


def named(app, name, roles):
    for node in nodes(app):
        if node.name == name and node.getRole() in roles:
            return node
    return None


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    app = application(int(sys.argv[1]))
    command, argument = sys.argv[2], sys.argv[3]
    if command == "label":
        pattern = re.compile(argument)
        print(wait_for("a label matching " + argument,
                       lambda: next((t for t in labels(app) if pattern.search(t)), None)))
    elif command == "no-label":
        pattern = re.compile(argument)
        wait_for("no label matching " + argument,
                 lambda: None if any(pattern.search(t) for t in labels(app)) else True)
    elif command == "text":
        def probe():
            node = named(app, argument, (pyatspi.ROLE_TEXT,))
            text = node.queryText().getText(0, -1) if node else ""
            return text or None

        print(wait_for("text in " + argument, probe))
    elif command == "value":
        node = wait_for(argument, lambda: named(app, argument, (pyatspi.ROLE_SPIN_BUTTON,)))
        print(int(node.queryValue().currentValue))
    elif command == "cells":
        table = wait_for(argument, lambda: named(app, argument, (pyatspi.ROLE_TABLE,)))
        grid = table.queryTable()
        for row in range(grid.nRows):
            for column in range(grid.nColumns):
                cell = grid.getAccessibleAt(row, column)
                if cell is not None and cell.name:
                    print(cell.name)
    elif command == "description":
        print(wait_for("a description of " + argument,
                       lambda: next((n.description for n in nodes(app)
                                     if n.name == argument and n.description), None)))
    elif command == "item":
        wait_for("the menu item " + argument,
                 lambda: named(app, argument, (pyatspi.ROLE_MENU_ITEM,)))
    elif command == "press":
        button = wait_for(argument, lambda: named(app, argument, (pyatspi.ROLE_PUSH_BUTTON,)))
        button.queryAction().doAction(0)
    else:
        fail("unknown command " + command)


main()
