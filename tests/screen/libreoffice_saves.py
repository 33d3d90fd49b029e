#!/usr/bin/python3
"""LibreOffice itself, driven through UNO, editing and saving workbooks for a screen test.

One soffice on a private profile serves every command, read one a line (its words separated
by tabs) from the descriptor FD:
    open PATH                  the workbook at PATH, hidden; the one the next commands edit
    rename SHEET NEW           the sheet SHEET renamed NEW
    number SHEET CELL VALUE    a number typed into the cell (such as B2)
    text SHEET CELL TEXT       a text typed into the cell
    store                      saved by the document's own store(), as Ctrl+S does
    close                      closed without saving again
Each command is answered on standard output by one line: "ok", or "failed: " and why. The
first line is "ready" once soffice answers, or "skipped: " and what is missing, with exit
status 77. The end of the commands ends soffice.

Usage: libreoffice_saves.py FD PROFILE-FOLDER
"""

import os
import shutil
import signal
import subprocess
import sys
import time

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    uno = None

START_SECONDS = 120


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def connect(office, pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + START_SECONDS
    while True:
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
        except NoConnectException:
            if time.monotonic() > deadline or office.poll() is not None:
                raise
            time.sleep(0.2)


class Editor:
    def __init__(self, desktop):
        self.desktop = desktop
        self.doc = None

    def open(self, path):
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        self.doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                     (hidden,))
        if self.doc is None:
            raise IOError("LibreOffice opened nothing of " + path)

    def rename(self, sheet, new):
        self.doc.Sheets.getByName(sheet).setName(new)

    def number(self, sheet, cell, value):
        self.doc.Sheets.getByName(sheet).getCellRangeByName(cell).setValue(float(value))

    def text(self, sheet, cell, text):
        self.doc.Sheets.getByName(sheet).getCellRangeByName(cell).setString(text)

    def store(self):
        self.doc.store()

    def close(self):
        if self.doc is not None:
            self.doc.close(True)
        self.doc = None


def serve(commands, editor):
    for line in commands:
        words = line.rstrip("\n").split("\t")
        try:
            getattr(editor, words[0])(*words[1:])
            say("ok")
        except Exception as e:  # the test reads why; soffice goes on
            say("failed: %s: %s" % (type(e).__name__, e))


def main():
    fd, profile = int(sys.argv[1]), sys.argv[2]
    if uno is None or shutil.which("soffice") is None:
        say("skipped: not installed: " + ("python3-uno" if uno is None else "soffice"))
        sys.exit(77)
    pipe = "hearthledger_saves_" + str(os.getpid())
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # headless: nothing of it on the test's server
    # Its own session, so that its whole group goes with this program, however it ends.
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    editor = None
    try:
        desktop = connect(office, pipe)
        editor = Editor(desktop)
        say("ready")
        with os.fdopen(fd, "r") as commands:
            serve(commands, editor)
        editor.close()
        try:
            desktop.terminate()
        except Exception:  # the bridge may go before the answer
            pass
        office.wait(timeout=30)
    finally:
        try:
            os.killpg(office.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        office.wait()


if __name__ == "__main__":
    main()
