#!/usr/bin/python3
# The viewer's window as a screen reader reads it over AT-SPI: the tree found on the desktop,
# then keys and clicks sent with XTEST, each followed by the states and events a screen reader
# announces. Run by tree_test.sh inside a session bus with the accessibility bus launched, the
# viewer on DISPLAY in a folder holding sav1992.dat alone; RECORD is the file the stand-in URL
# opener writes the address it opened to; IMPORT a command that imports new figures into the
# folder, 1992's two days summing to 3000.00 and 1000.00.
# Usage: tree_test.py VIEWER_PID RECORD IMPORT
import ctypes
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

viewer_pid, record, import_command = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


# XTEST through the client libraries themselves.
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XFlush.argtypes = [ctypes.c_void_p]
for f in (xtst.XTestFakeKeyEvent, xtst.XTestFakeButtonEvent):
    f.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
display = x11.XOpenDisplay(None)
# The window lies at (10, 10) with a border of 1, on a display without a window manager.
ORIGIN = 11


def point_at(x, y):
    xtst.XTestFakeMotionEvent(display, -1, ORIGIN + x, ORIGIN + y, 0)


def press(key):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))
    xtst.XTestFakeKeyEvent(display, code, True, 0)
    xtst.XTestFakeKeyEvent(display, code, False, 0)
    x11.XFlush(display)


def click(x, y):
    point_at(x, y)
    xtst.XTestFakeButtonEvent(display, 1, True, 0)
    xtst.XTestFakeButtonEvent(display, 1, False, 0)
    x11.XFlush(display)


def states(o):
    return {pyatspi.stateToString(s) for s in o.getState().getStates()}


def find_application(seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Hearthledger" and app.get_process_id() == viewer_pid:
                return app
        time.sleep(0.1)
    return None


# Events of the viewer's objects, as (type, role, name, detail1), in order.
events = []


def listen(event):
    try:
        if event.host_application.get_process_id() != viewer_pid:
            return
        source = event.source
        events.append((event.type, source.getRoleName(), source.name, event.detail1,
                       event.any_data if isinstance(event.any_data, str) else None))
    except Exception as e:  # an object gone between the event and its reading
        events.append(("unreadable", str(e), "", 0, None))


def settle(seconds):
    # The events come while the viewer's pass pauses; a pass takes one event in 200 ms.
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        context.iteration(False)
        time.sleep(0.01)


def take(action):
    events.clear()
    action()
    settle(1.5)
    return list(events)


def has(got, kind, role, name, detail=None, data=None):
    return any(t == kind and r == role and (name is None or n == name) and
               (detail is None or d == detail) and
               (data is None or a == data) for t, r, n, d, a in got)


def expect(what, got, kind, role, name, detail=None, data=None):
    if not has(got, kind, role, name, detail, data):
        failures.append(f"{what}: no {kind} event of the {role} {name!r} (detail {detail}, "
                        f"{data!r}) among {got}")


def children(o):
    return [c for c in o]


def by_role(o, role):
    return [c for c in o if c.getRoleName() == role]


app = find_application()
if app is None:
    print("FAIL: no application named Hearthledger on the accessibility bus", file=sys.stderr)
    sys.exit(1)

for kind in ("object:state-changed", "object:selection-changed", "object:text-changed",
             "object:property-change:accessible-name", "object:children-changed"):
    pyatspi.Registry.registerEventListener(listen, kind)
settle(0.5)

# The tree on the first page: the window's title, the eight pages' tabs, the years, the two
# options with the corrected one checked, the link's address, the chart, four statistics.
check("application's children", [c.getRoleName() for c in app], ["frame"])
frame = app[0]
check("frame's name", frame.name, "Hearthledger by Quorvane")
tab_list = by_role(frame, "page tab list")[0]
tab_names = ["Balances", "Income", "Taxation", "House", "Utilities", "Car", "Summary", "Analysis"]
check("page tabs", [t.name for t in tab_list], tab_names)
check("the selected tab", [t.name for t in tab_list if "selected" in states(t)], ["Balances"])
check("the tab list's selection", tab_list.querySelection().getSelectedChild(0).name, "Balances")
year_list = by_role(frame, "list")[0]
check("years", [i.name for i in year_list], [str(y) for y in range(1991, 2002)])
check("the chosen year", [i.name for i in year_list if "selected" in states(i)], ["1991"])
radios = by_role(frame, "radio button")
check("options", [r.name for r in radios], ["Show the graph as original monetary values.",
                                            "Show the graph inflation-corrected to \u00a3Y2k."])
check("checked options", ["checked" in states(r) for r in radios], [False, True])
links = by_role(frame, "link")
check("links", len(links), 1)
link = links[0]
address = link.name
check("link's address", address.endswith("/chap06/savlim.html#applet") and
      address.startswith("https://"), True)
check("link's hyperlink", link.queryHyperlink().getURI(0), address)
chart = by_role(frame, "chart")[0]
check("chart's name", chart.name, "Balances: 1991, inflation-corrected to year-2000 money")
labels = by_role(frame, "label")
# No file for 1991: the page prints the statistics' labels alone.
check("statistics without a record", [l.name for l in labels],
      ["Maximum \u00a3", "Minimum \u00a3", "Average \u00a3", "Swing   \u00a3"])

# Right: the Income page, its tab selected, focused and announced.
got = take(lambda: press("Right"))
expect("Right", got, "object:state-changed:selected", "page tab", "Income", 1)
expect("Right", got, "object:state-changed:selected", "page tab", "Balances", 0)
expect("Right", got, "object:selection-changed", "page tab list", "Pages")
check("selected tab after Right", [t.name for t in tab_list if "selected" in states(t)], ["Income"])
check("focused tab after Right", [t.name for t in tab_list if "focused" in states(t)], ["Income"])
check("labels on a series page", len(by_role(frame, "label")), 0)
check("options on a series page", len(by_role(frame, "radio button")), 3)
check("chart on Income", chart.name.startswith("Income: "), True)

# Left, back to Balances, then 1: the figures as recorded, the first option checked.
take(lambda: press("Left"))
got = take(lambda: press("1"))
radios = by_role(frame, "radio button")
expect("1", got, "object:state-changed:checked", "radio button", radios[0].name, 1)
expect("1", got, "object:state-changed:checked", "radio button", radios[1].name, 0)
check("checked options after 1", ["checked" in states(r) for r in radios], [True, False])

# Down: 1992, whose three days (written by tree_test.sh) sum to 1500.00, 1750.00 and 1500.00.
got = take(lambda: press("Down"))
expect("Down", got, "object:state-changed:selected", "list item", "1992", 1)
expect("Down", got, "object:selection-changed", "list", "Year")
check("chosen year after Down", [i.name for i in year_list if "selected" in states(i)], ["1992"])
check("focused after Down", [i.name for i in year_list if "focused" in states(i)], ["1992"])
statistics = ["Maximum \u00a3 01750.00", "Minimum \u00a3 01500.00", "Average \u00a3 01583.33",
              "Swing   \u00a3 00250.00"]
labels = by_role(frame, "label")
check("statistics of 1992", [l.name for l in labels], statistics)
check("statistics' text", [l.queryText().getText(0, -1) for l in labels], statistics)
# The chosen year says its statistics as its description, which a screen reader reads after it.
check("the chosen year's description", year_list[1].description, ", ".join(statistics))
check("another year's description", year_list[0].description, "")
for text in statistics:
    expect("Down", got, "object:text-changed:insert", "label", text, data=text)
check("chart's name for 1992", chart.name, "Balances: 1992, as recorded")
lines = chart.description.split("\n")
check("chart's description", lines[:5],
      ["Balances: 1992, as recorded", "Date\tHusband (\u00a3)\tWife (\u00a3)\tSum (\u00a3)",
       "1992-01-01\t1000.00\t500.00\t1500.00", "1992-01-02\t2000.00\t-250.00\t1750.00",
       "1992-01-03\t1500.00\t0.00\t1500.00"])

# New figures imported into the folder: the same year and view, the new statistics announced.
got = take(lambda: subprocess.run(["sh", "-c", import_command], check=True,
                                  stdout=subprocess.DEVNULL))
renewed = ["Maximum \u00a3 03000.00", "Minimum \u00a3 01000.00", "Average \u00a3 02000.00",
           "Swing   \u00a3 02000.00"]
check("statistics after the import", [l.name for l in by_role(frame, "label")], renewed)
check("chosen year after the import",
      [i.name for i in year_list if "selected" in states(i)], ["1992"])
for old, new in zip(statistics, renewed):
    expect("import", got, "object:text-changed:delete", "label", new, data=old)
    expect("import", got, "object:text-changed:insert", "label", new, data=new)

# Down again: 1993, its figures now the imported household's; the old ones said to go.
got = take(lambda: press("Down"))
expect("Down again", got, "object:state-changed:selected", "list item", "1993", 1)
expect("Down again", got, "object:text-changed:delete", "label", None,
       data="Maximum \u00a3 03000.00")

# A click on the Taxation tab (its button from column 34 + 73 * 2, rows 17 to 37).
got = take(lambda: click(34 + 73 * 2 + 10, 27))
expect("click on Taxation", got, "object:state-changed:selected", "page tab", "Taxation", 1)
check("selected tab after the click", [t.name for t in tab_list if "selected" in states(t)],
      ["Taxation"])

# What a screen reader may do: choose a tab through the selection, and open the link.
take(lambda: tab_list.querySelection().selectChild(0))
check("selected tab chosen through the selection",
      [t.name for t in tab_list if "selected" in states(t)], ["Balances"])
take(lambda: link.queryAction().doAction(0))
opened = open(record).read().split("\n") if os.path.exists(record) else []
check("address opened by the link's action", opened[:1], [address])

for f in failures:
    print("FAIL:", f, file=sys.stderr)
if not failures:
    print("the tree, its states and its events follow the keys, the click and the requests")
sys.exit(1 if failures else 0)
