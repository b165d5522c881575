#!/usr/bin/python3
# The AT-SPI client of access_e2e.sh: finds the demo among the desktop's applications and its
# main window by its caption, walks the window's tree and checks what a screen reader needs:
# no showing object of the role "unknown"; the controls of page 1 there with their roles and
# names; a check box toggled through its action. Focusable controls still without a name are
# listed (the library's controls are being given their names).
import sys
import time

import pyatspi

CAPTION = "Kexora VCL - HighDPI - Per-Control Styling - Demo"


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def find_window(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            try:
                for window in app:
                    if window is not None and window.name == CAPTION:
                        return app, window
            except Exception:  # an application going away meanwhile
                continue
        time.sleep(0.2)
    fail("no application shows a window named %r" % CAPTION)


def walk(node, depth, out):
    states = node.getState()
    out.append((depth, node.getRoleName(), node.name, node.get_accessible_id() or "",
                states.contains(pyatspi.STATE_SHOWING), states.contains(pyatspi.STATE_FOCUSABLE)))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)


def find(node, ident):
    if node.get_accessible_id() == ident:
        return node
    for child in node:
        if child is not None:
            found = find(child, ident)
            if found is not None:
                return found
    return None


def main():
    app, window = find_window(time.time() + 30)
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail("the main window reads as %r, not as a frame" % window.getRoleName())
    if window.parent is None or window.parent.getRole() != pyatspi.ROLE_APPLICATION:
        fail("the main window's parent is not the application")
    nodes = []
    started = time.time()
    walk(window, 0, nodes)
    took = time.time() - started
    for depth, role, name, ident, showing, focusable in nodes:
        print("%s%s %r%s" % ("  " * depth, role, name, " #" + ident if ident else ""))
    problems = []
    unnamed = []
    for depth, role, name, ident, showing, focusable in nodes:
        if not showing:
            continue
        if role == "unknown":
            problems.append("%s has the role 'unknown'" % (ident or name))
        if focusable and not name:
            unnamed.append("%s %s" % (role, ident))
    if unnamed:
        print("focusable without a name yet:", ", ".join(unnamed))
    by_id = {n[3]: n for n in nodes if n[3]}
    for ident, role, name in [("kxButton2", "push button", "kxButton2"),
                              ("kxCheckBox1", "check box", "kxCheckBox1")]:
        node = by_id.get(ident)
        if node is None:
            problems.append("%s is not in the tree" % ident)
        elif (node[1], node[2]) != (role, name):
            problems.append("%s reads as %s %r, not %s %r" % (ident, node[1], node[2], role, name))
    print("%d objects walked in %.0f ms" % (len(nodes), took * 1000))
    check = find(window, "kxCheckBox1")
    if check is not None:
        before = check.getState().contains(pyatspi.STATE_CHECKED)
        action = check.queryAction()
        if action.nActions < 1 or action.getName(0) != "toggle":
            problems.append("kxCheckBox1 offers no 'toggle' action")
        else:
            action.doAction(0)
            deadline = time.time() + 5
            while time.time() < deadline and check.getState().contains(pyatspi.STATE_CHECKED) == before:
                time.sleep(0.05)
            if check.getState().contains(pyatspi.STATE_CHECKED) == before:
                problems.append("toggling kxCheckBox1 did not change its checked state")
    if problems:
        fail("; ".join(problems))


main()
