#!/usr/bin/python3
# The AT-SPI client of access_e2e.sh: finds the demo among the desktop's applications and its
# main window by its caption, walks the window's tree and checks what a screen reader needs:
# no showing object of the role "unknown"; the controls of page 1 there with their roles and
# names; kxButton2 pressed through its action and released; a check box toggled through its action, heard as a state-changed event; the second
# page selected through the pager's Selection interface; text typed through EditableText,
# heard as text-changed and caret-moved events, the typed text's character and range boxes
# on the edit; a tree's nested item chosen through the tree's Selection; the main window's
# caption buttons; the spin edit's value set through Value and
# read back as its text; the message dialog read as an alert with its text, then closed while
# the client holds its objects (defunct); page 2 tabbed through (xdotool), one focus
# event per control in tab order. On each of the three pages no showing object reads as
# "unknown", every focusable one has a name, and the tree the client caches (as screen readers
# do: handed out at once, kept current by the signals) is the tree read afresh.
# With --table: a form with a report-style list view (access_table.dfm, shown by the form
# viewer) read through Table and TableCell: its size, cells, column headers, a row chosen.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Kexora VCL - HighDPI - Per-Control Styling - Demo"


def idle(seconds):
    """Waits as a client's main loop does: the signals that arrive meanwhile keep its cache
    (the client caches what it reads, as screen readers do) up to date."""
    deadline = time.time() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.time() >= deadline:
            return
        time.sleep(0.01)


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
        idle(0.2)
    fail("no application shows a window named %r" % CAPTION)


class Heard:
    """The events of the given kinds, as (type, source id, detail1, detail2, any data, source name)."""

    def __init__(self, *kinds):
        self.events = []
        self.kinds = kinds
        pyatspi.Registry.registerEventListener(self.on_event, *kinds)

    def on_event(self, event):
        try:
            ident = event.source.get_accessible_id() or ""
            name = event.source.name or ""
        except Exception:
            ident = name = ""
        self.events.append((event.type, ident, event.detail1, event.detail2, event.any_data, name))

    def pump(self, seconds, until=None):
        deadline = time.time() + seconds
        context = GLib.MainContext.default()
        while time.time() < deadline:
            while context.iteration(False):
                pass
            if until is not None and until(self.events):
                return True
            time.sleep(0.02)
        return until is None or until(self.events)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, *self.kinds)


def showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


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


def unreadable(nodes, where):
    """What a screen reader could not tell of the showing objects: the role "unknown", a
    focusable object without a name, or an object showing under a hidden parent."""
    problems = []
    shown_above = []  # whether each ancestor of the node shows
    for depth, role, name, ident, showing, focusable in nodes:
        del shown_above[depth:]
        if showing and not all(shown_above):
            problems.append("%s %r on %s shows under a hidden parent" % (role, ident or name, where))
        shown_above.append(showing)
        if not showing:
            continue
        if role == "unknown":
            problems.append("%s on %s has the role 'unknown'" % (ident or name, where))
        if focusable and not name:
            problems.append("%s %s on %s is focusable without a name" % (role, ident, where))
    return problems


def select_page(window, index, showing_ident):
    pager = find(window, "kxAdvancedPager1")
    pager.querySelection().selectChild(index)
    deadline = time.time() + 5
    while time.time() < deadline and not showing(find(window, showing_ident)):
        idle(0.05)
    return showing(find(window, showing_ident))


# A control on each page, showing once the page is.
PAGE_MARKERS = ["kxCheckBox1", "kxSpinEdit2", "kxButton10"]


def other_pages(window):
    """Pages 2 and 3 walked as page 1 was, then page 1 shown again."""
    problems = []
    for index in (1, 2):
        if not select_page(window, index, PAGE_MARKERS[index]):
            problems.append("selecting page %d did not show %s" % (index + 1, PAGE_MARKERS[index]))
            continue
        nodes = []
        started = time.time()
        walk(window, 0, nodes)
        print("page %d: %d objects walked in %.0f ms" % (index + 1, len(nodes), (time.time() - started) * 1000))
        for depth, role, name, ident, shown, focusable in nodes:
            if shown:
                print("%s%s %r%s" % ("  " * depth, role, name, " #" + ident if ident else ""))
        problems += unreadable(nodes, "page %d" % (index + 1))
        # What the client holds (handed out at once, kept by the signals) is what the
        # application says when asked afresh.
        app = window.getApplication()
        app.setCacheMask(pyatspi.cache.NONE)
        live = []
        walk(window, 0, live)
        app.setCacheMask(pyatspi.cache.DEFAULT)
        if live != nodes:
            differ = next((pair for pair in zip(nodes, live) if pair[0] != pair[1]), (len(nodes), len(live)))
            problems.append("page %d: the cached tree differs from the live one at %r" % (index + 1, differ))
    if not select_page(window, 0, PAGE_MARKERS[0]):
        problems.append("page 1 did not show again")
    return problems


def main():
    app, window = find_window(time.time() + 30)
    # Read as a screen reader reads: what it learns is cached, kept current by the signals.
    app.setCacheMask(pyatspi.cache.DEFAULT)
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
    problems = unreadable(nodes, "page 1")
    by_id = {n[3]: n for n in nodes if n[3]}
    for ident, role, name in [("kxButton2", "push button", "kxButton2"),
                              ("kxCheckBox1", "check box", "kxCheckBox1")]:
        node = by_id.get(ident)
        if node is None:
            problems.append("%s is not in the tree" % ident)
        elif (node[1], node[2]) != (role, name):
            problems.append("%s reads as %s %r, not %s %r" % (ident, node[1], node[2], role, name))
    print("%d objects walked in %.0f ms" % (len(nodes), took * 1000))
    problems += other_pages(window)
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
                idle(0.05)
            if check.getState().contains(pyatspi.STATE_CHECKED) == before:
                problems.append("toggling kxCheckBox1 did not change its checked state")
    # kxButton2 (no handler in the demo) pressed through its action: the press runs as Enter
    # does, down then up, and leaves the button released, enabled and the program running.
    button = find(window, "kxButton2")
    if button is None:
        problems.append("kxButton2 is not in the tree")
    else:
        action = button.queryAction()
        if action.nActions < 1 or action.getName(0) != "press":
            problems.append("kxButton2 offers no 'press' action")
        elif not action.doAction(0):
            problems.append("kxButton2's 'press' was refused")
        else:
            idle(0.3)
            states = button.getState()
            if states.contains(pyatspi.STATE_PRESSED) or not states.contains(pyatspi.STATE_ENABLED) \
                    or states.contains(pyatspi.STATE_DEFUNCT):
                problems.append("kxButton2 after its press is still pressed, disabled or defunct")
    if problems:
        fail("; ".join(problems))
    check_events(window)


# Page 2's focusable controls in their tab order (the order of the form's description).
PAGE2_TAB_ORDER = ["kxSpinEdit2", "kxCalcEdit2", "kxDateEdit1", "kxTimeEdit1", "kxMonthCalendar1",
                   "kxAdvancedComboEdit1", "kxAdvancedComboEdit2", "kxAdvancedComboBox1",
                   "kxTreeView1"]


def check_events(window):
    problems = []
    heard = Heard("object:state-changed", "object:text-changed", "object:text-caret-moved", "focus:",
                  "object:property-change", "object:selection-changed")
    heard.pump(0.3)

    check = find(window, "kxCheckBox1")
    heard.events.clear()
    was = check.getState().contains(pyatspi.STATE_CHECKED)
    check.queryAction().doAction(0)
    toggled = lambda ev: any(e[0] == "object:state-changed:checked" and e[1] == "kxCheckBox1"
                             and e[2] == (0 if was else 1) for e in ev)
    if not heard.pump(5, toggled):
        problems.append("toggling kxCheckBox1 told no state-changed:checked event (heard %r)"
                        % heard.events[:10])

    pager = find(window, "kxAdvancedPager1")
    selection = pager.querySelection()
    tabs = [pager[i] for i in range(pager.childCount)
            if pager[i] is not None and pager[i].getRole() == pyatspi.ROLE_PAGE_TAB]
    if len(tabs) < 3 or not selection.isChildSelected(0):
        fail("the pager shows %d page tabs, the first not selected" % len(tabs))
    heard.events.clear()
    selection.selectChild(1)
    deadline = time.time() + 5
    while time.time() < deadline and not showing(find(window, "kxSpinEdit2")):
        idle(0.05)
    if not showing(find(window, "kxSpinEdit2")):
        fail("selecting the second page tab did not show page 2's controls")
    if not selection.isChildSelected(1) or selection.nSelectedChildren != 1:
        problems.append("the second page tab is not the one selected")
    # The change is told on the list and on both tabs.
    second, first = tabs[1].name, tabs[0].name
    told = lambda ev: (any(e[0] == "object:selection-changed" and e[1] == "kxAdvancedPager1" for e in ev)
                       and any(e[0] == "object:state-changed:selected" and e[5] == second and e[2] == 1 for e in ev))
    if not heard.pump(5, told):
        problems.append("selecting the second tab told no selection-changed on the pager and selected on "
                        "%r (heard %r)" % (second, heard.events[:10]))
    elif not any(e[0] == "object:state-changed:selected" and e[5] == first and e[2] == 0 for e in heard.events):
        problems.append("selecting the second tab did not tell %r unselected" % first)

    # Typing through EditableText: the change and the caret are told.
    target = None
    for ident in PAGE2_TAB_ORDER:
        node = find(window, ident)
        stack = [node]
        while stack and target is None:
            n = stack.pop()
            if n is None:
                continue
            if "EditableText" in n.get_interfaces():
                target = n
            stack.extend(n[i] for i in range(n.childCount))
        if target is not None:
            break
    if target is None:
        problems.append("no control of page 2 offers EditableText")
    else:
        target.queryComponent().grabFocus()
        text = target.queryText()
        before = text.getText(0, -1)
        heard.events.clear()
        target.queryEditableText().insertText(len(before), "42", 2)
        inserted = lambda ev: any(e[0] == "object:text-changed:insert" and e[2] == len(before)
                                  and e[3] == 2 and e[4] == "42" for e in ev)
        if not heard.pump(5, inserted):
            problems.append("typing '42' into %s %r (%r -> %r) told no text-changed:insert event (heard %r)"
                            % (target.getRoleName(), target.get_accessible_id(), before,
                               text.getText(0, -1), heard.events[:10]))
        if not any(e[0] == "object:text-caret-moved" for e in heard.events):
            problems.append("typing '42' told no caret move")
        heard.events.clear()
        target.queryEditableText().deleteText(len(before), len(before) + 2)
        if not heard.pump(5, lambda ev: any(e[0] == "object:text-changed:delete" and e[3] == 2
                                            for e in ev)):
            problems.append("deleting told no text-changed:delete event")

    # Where the text shows: a character's box and the whole text's lie on the edit.
    if target is not None:
        text = target.queryText()
        box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        ch = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        whole = text.getRangeExtents(0, text.characterCount, pyatspi.DESKTOP_COORDS)
        inside = lambda r: (r[2] > 0 and r[3] > 0 and r[0] >= box.x and r[1] >= box.y
                            and r[0] + r[2] <= box.x + box.width and r[1] + r[3] <= box.y + box.height)
        if text.characterCount == 0 or not inside(ch) or not inside(whole) or whole[2] < ch[2]:
            problems.append("the text of %r shows at %r (first character %r), not on the edit at %r"
                            % (target.get_accessible_id(), whole, ch, (box.x, box.y, box.width, box.height)))

    # The tree's Selection reaches its nested items (depth first, as they show): Item2
    # expanded, its first child is the third item.
    tree = find(window, "kxTreeView1")
    item2 = next((tree[i] for i in range(tree.childCount) if tree[i] is not None and tree[i].name == "Item2"), None)
    if item2 is None:
        problems.append("the tree lists no Item2")
    else:
        if not item2.getState().contains(pyatspi.STATE_EXPANDED):
            item2.queryAction().doAction(0)
            heard.pump(0.5)
        selection = tree.querySelection()
        heard.events.clear()
        selection.selectChild(2)
        heard.pump(5, lambda ev: any(e[0] == "object:state-changed:selected" and e[5] == "Item21" and e[2] == 1
                                     for e in ev))
        chosen = selection.getSelectedChild(0) if selection.nSelectedChildren == 1 else None
        if chosen is None or chosen.name != "Item21" or not selection.isChildSelected(2):
            problems.append("selecting the tree's third item chose %r" % (chosen.name if chosen else None))

    # The frame's caption buttons: the window can be closed, maximised and minimised.
    captions = sorted(window[i].name for i in range(window.childCount)
                      if window[i] is not None and window[i].getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and window[i].name in ("Close", "Maximize", "Restore", "Minimize"))
    if len(captions) != 3 or "Close" not in captions:
        problems.append("the main window's caption buttons read as %r" % captions)

    # The spin edit's value, set through the Value interface (clamped to its range), shows
    # as its text and is told as a value change.
    spin = find(window, "kxSpinEdit2")
    value = spin.queryValue()
    if (value.minimumValue, value.maximumValue, value.minimumIncrement) != (0, 100, 10):
        problems.append("kxSpinEdit2's range reads as %r" % ((value.minimumValue, value.maximumValue,
                                                              value.minimumIncrement),))
    for wanted, shown in [(30, "30"), (500, "100")]:
        heard.events.clear()
        value.currentValue = wanted
        told = heard.pump(5, lambda ev: any(e[0] == "object:property-change:accessible-value"
                                            and e[1] == "kxSpinEdit2" for e in ev))
        if spin.queryText().getText(0, -1) != shown or value.currentValue != float(shown):
            problems.append("kxSpinEdit2 set to %r reads %r (%r), not %r"
                            % (wanted, spin.queryText().getText(0, -1), value.currentValue, shown))
        if not told:
            problems.append("setting kxSpinEdit2's value told no value change")

    # Tabbing through page 2: one focus event per control, in tab order.
    first = find(window, PAGE2_TAB_ORDER[0])
    first.queryComponent().grabFocus()
    heard.pump(0.5)
    heard.events.clear()
    caption = "^%s$" % window.name
    for _ in PAGE2_TAB_ORDER[1:]:
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", caption, "windowfocus",
                        "key", "Tab"], check=False, capture_output=True, timeout=10)
        heard.pump(0.4)
    focused = [e[1] for e in heard.events if e[0] == "focus:"]
    if focused != PAGE2_TAB_ORDER[1:]:
        problems.append("tabbing through page 2 told focus on %r, not %r" % (focused, PAGE2_TAB_ORDER[1:]))
    # The message dialog: an alert with its text; closed under a client that holds its
    # objects, they turn defunct and the program goes on.
    app = window.getApplication()
    find(window, "kxButton3").queryAction().doAction(0)
    alert = None
    deadline = time.time() + 10
    while alert is None and time.time() < deadline:
        for top in app:
            if top is not None and top.getRole() == pyatspi.ROLE_ALERT:
                alert = top
        idle(0.1)
    if alert is None:
        problems.append("kxMessageDlg shows no alert (the application's windows: %r)"
                        % [(t.getRoleName(), t.name) for t in app if t is not None])
    else:
        if "kxMessageDlg" not in alert.description:
            problems.append("the alert's text reads %r" % alert.description)
        buttons = [alert[i] for i in range(alert.childCount)
                   if alert[i] is not None and alert[i].getRole() == pyatspi.ROLE_PUSH_BUTTON]
        if not buttons:
            problems.append("the alert offers no button")
        else:
            held = buttons[0]
            held.queryAction().doAction(0)
            deadline = time.time() + 5
            while time.time() < deadline and not alert.getState().contains(pyatspi.STATE_DEFUNCT):
                idle(0.05)
            if not alert.getState().contains(pyatspi.STATE_DEFUNCT) or \
                    not held.getState().contains(pyatspi.STATE_DEFUNCT):
                problems.append("the closed alert and its button are not defunct")
            if window.getState().contains(pyatspi.STATE_DEFUNCT) or window.name != CAPTION:
                problems.append("the main window went with the alert")
    heard.close()
    if problems:
        fail("; ".join(problems))
    print("events: checked, text inserted and deleted, caret, value set, focus in tab order, "
          "page 2 selected; the message dialog read as an alert and closed under the client")


def check_table():
    """The list view of access_table.dfm: three rows of two columns, headed Name and Kind."""
    window = None
    deadline = time.time() + 30
    while window is None and time.time() < deadline:
        try:
            window = next((w for app in pyatspi.Registry.getDesktop(0) if app is not None
                           for w in app if w is not None and w.name == "Access table"), None)
        except Exception:  # an application going away meanwhile
            pass
        idle(0.2)
    if window is None:
        fail("no application shows the window 'Access table'")
    view = find(window, "Files")
    if view is None or "Table" not in view.get_interfaces():
        fail("the list view offers no Table interface")
    table = view.queryTable()
    problems = []
    got = (table.nRows, table.nColumns, table.getAccessibleAt(1, 1).name, table.getColumnHeader(1).name,
           table.getColumnDescription(0), table.getIndexAt(2, 1), table.getRowAtIndex(5), table.getColumnAtIndex(5))
    if got != (3, 2, "Text", "Kind", "Name", 5, 2, 1):
        problems.append("the table reads %r" % (got,))
    cell = table.getAccessibleAt(2, 1)
    if "TableCell" not in cell.get_interfaces():
        problems.append("a cell offers no TableCell interface")
    else:
        place = cell.queryTableCell()
        position = place.get_position()
        span = place.getRowColumnSpan()
        headers = [h.name for h in place.get_columnHeaderCells()]
        if (position.row, position.column, span.row_span, span.column_span, headers) != (2, 1, 1, 1, ["Kind"]) \
                or place.get_table().get_accessible_id() != "Files":
            problems.append("the cell (2, 1) reads at %r, spanning %r, headed %r" % (position, span, headers))
    if not table.addRowSelection(2):
        problems.append("the third row cannot be chosen")
    deadline = time.time() + 5
    while time.time() < deadline and not table.isRowSelected(2):
        idle(0.05)
    if list(table.getSelectedRows()) != [2] or table.nSelectedRows != 1:
        problems.append("choosing the third row chose %r" % list(table.getSelectedRows()))
    if problems:
        fail("; ".join(problems))
    print("table: rows, columns, cells and headers read; a row chosen")


if sys.argv[1:] == ["--table"]:
    check_table()
else:
    main()
