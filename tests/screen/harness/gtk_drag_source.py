#!/usr/bin/env python3
# A real GTK 3 drag source for a screen test: a small window at the place given whose one
# widget offers text/uri-list of the URI given, by GTK's own XDND. It says on standard output
# what GTK tells it, one line each: "ready X Y" (the widget's middle on the root window) once
# it is on screen, "begin" when a drag starts, "action NAME" when the target's answer changes
# the drag's action, "end" when the drag is over and "failed RESULT" when it failed.
# Usage: gtk_drag_source.py URI X Y. Exits with 77 when GTK cannot open on the display.
import sys

try:
    import gi

    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, Gtk
except (ImportError, ValueError) as error:
    print("GTK 3 for Python cannot be loaded:", error, file=sys.stderr)
    sys.exit(77)

if not Gtk.init_check(sys.argv)[0]:
    print("GTK cannot open the display", file=sys.stderr)
    sys.exit(77)

uri, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])


def say(*words):
    print(*words, flush=True)


def data_get(widget, context, selection, info, time):
    selection.set_uris([uri])


def begin(widget, context):
    say("begin")
    context.connect("action-changed", lambda c, action: say("action", action.value_nicks[0]))


def shown(widget, event):
    origin = widget.get_window().get_origin()
    size = widget.get_allocation()
    say("ready", origin.x + size.width // 2, origin.y + size.height // 2)


# A popup is placed where it is asked to be, with or without a window manager.
window = Gtk.Window(type=Gtk.WindowType.POPUP)
window.move(x, y)
box = Gtk.EventBox()
box.add(Gtk.Label(label="household.ods"))
box.set_size_request(160, 80)
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
box.drag_source_add_uri_targets()
box.connect("drag-data-get", data_get)
box.connect("drag-begin", begin)
box.connect("drag-end", lambda widget, context: say("end"))
box.connect("drag-failed", lambda widget, context, result: say("failed", result.value_nick) or False)
window.connect("map-event", lambda widget, event: shown(box, event))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
