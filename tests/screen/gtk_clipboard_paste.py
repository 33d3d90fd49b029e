#!/usr/bin/env python3
# A real GTK 3 client pasting the CLIPBOARD for a screen test: GTK's own wait_for_text and
# wait_for_image, as a GTK program's Paste does. Writes the text to TEXT_FILE and the image,
# as GTK received it, to PNG_FILE.
# Usage: gtk_clipboard_paste.py TEXT_FILE PNG_FILE. Exits with 77 when GTK cannot open on the
# display, and with 1 when the clipboard gives no text or no image.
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

text_file, png_file = sys.argv[1], sys.argv[2]
clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
text = clipboard.wait_for_text()
if text is None:
    print("no text on the clipboard", file=sys.stderr)
    sys.exit(1)
with open(text_file, "w", encoding="utf-8", newline="") as out:
    out.write(text)
image = clipboard.wait_for_image()
if image is None:
    print("no image on the clipboard", file=sys.stderr)
    sys.exit(1)
image.savev(png_file, "png", [], [])
