#!/usr/bin/python3
"""A new household workbook in the real spreadsheets.

LibreOffice and Gnumeric open each form and convert it to the other; each conversion imports.
Then LibreOffice itself, driven through UNO on a private profile, opens a new ODS workbook,
has a few items typed into it, saves it with its own store() and closes it: the import of
that file gives the totals the spreadsheet computed, and its view has the header rows and
the first column frozen.

Usage: new_workbook_spreadsheets_test.py HEARTHLEDGER-DATA. Exits 77 (skipped) when soffice,
ssconvert or Python's uno module is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    uno = None

TOOL = None
# Each spreadsheet run is bounded: a hung soffice fails the test instead of blocking it.
RUN_SECONDS = 120

FIRST_YEAR = 1966
# The items typed, by year and column code, in currency units.
ITEMS = {
    1980: {"inc_me": 1304.86, "incwif": 562.28, "taxinc": 243.74, "utelec": 18.76,
           "carpch": 406.31, "budsur": 476.78, "buddeg": 685.46},
    1981: {"inc_me": 1400.00, "incwif": 600.10, "taxinc": 250.05, "utelec": 20.00,
           "carpch": 0.00, "budsur": 480.00, "buddeg": 690.00},
}
# Balances typed into balances-1991, by day of the year.
BALANCES = {0: (311.34, 1420.00), 2: (300.00, 1400.00)}


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=RUN_SECONDS, **kwargs)


def values(path):
    """The big-endian 32-bit values of a data file."""
    with open(path, "rb") as f:
        data = f.read()
    return list(struct.unpack(">%di" % (len(data) // 4), data[: len(data) // 4 * 4]))


def cents(amount):
    return int(round(amount * 100))


class Conversions(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hearthledger-new-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def imports(self, book):
        r = run([TOOL, "import", book, self.path(os.path.basename(book) + ".data")])
        self.assertEqual(r.returncode, 0, book + ": " + r.stderr)
        self.assertEqual(r.stderr, "", book)

    def test_each_form_converts_to_the_other_and_imports(self):
        for form, other in (("ods", "xlsx"), ("xlsx", "ods")):
            book = self.path("new." + form)
            self.assertEqual(run([TOOL, "new", book]).returncode, 0)
            lo = self.path("lo")
            os.makedirs(lo, exist_ok=True)
            r = run(["soffice", "--headless", "--norestore",
                     "-env:UserInstallation=file://" + self.path("profile"),
                     "--convert-to", other, "--outdir", lo, book])
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            self.imports(os.path.join(lo, "new." + other))
            gnumeric = self.path("gnumeric-new." + other)
            r = run(["ssconvert", book, gnumeric])
            self.assertEqual((r.returncode, r.stderr), (0, ""), form)
            self.imports(gnumeric)


class TypedInLibreOffice(unittest.TestCase):
    """One soffice for the whole class, listening on a pipe of its own."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="hearthledger-uno-")
        cls.pipe = "hearthledger_" + str(os.getpid())
        cls.office = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=file://" + os.path.join(cls.dir, "profile"),
             "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % cls.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + RUN_SECONDS
        context = None
        while context is None:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % cls.pipe)
            except NoConnectException:
                if time.monotonic() > deadline or cls.office.poll() is not None:
                    cls.tearDownClass()
                    raise
                time.sleep(0.2)
        cls.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    @classmethod
    def tearDownClass(cls):
        try:
            if getattr(cls, "desktop", None) is not None:
                cls.desktop.terminate()
            cls.office.wait(timeout=30)
        except Exception:
            cls.office.kill()
            cls.office.wait()
        shutil.rmtree(cls.dir)

    def open(self, path):
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                                 (hidden,))

    def test_typed_items_saved_import_with_the_totals_it_computed(self):
        book = os.path.join(self.dir, "Household.ods")
        self.assertEqual(run([TOOL, "new", book]).returncode, 0)
        doc = self.open(book)
        series = doc.Sheets.getByName("series")
        codes = []
        for column in range(series.Columns.Count):
            code = series.getCellByPosition(column, 1).getString()
            if not code:
                break
            codes.append(code)
        self.assertEqual(codes[0], "year")
        for year, items in ITEMS.items():
            for code, amount in items.items():
                series.getCellByPosition(codes.index(code), 2 + year - FIRST_YEAR).setValue(amount)
        balances = doc.Sheets.getByName("balances-1991")
        for day, (husband, wife) in BALANCES.items():
            balances.getCellByPosition(1, 1 + day).setValue(husband)
            balances.getCellByPosition(2, 1 + day).setValue(wife)
        doc.calculateAll()
        # What the spreadsheet computed: every column of the typed years, in cents.
        computed = {code: [cents(series.getCellByPosition(c, 2 + year - FIRST_YEAR).getValue())
                           for year in sorted(ITEMS)]
                    for c, code in enumerate(codes) if c}
        view = doc.getCurrentController()
        frozen = {}
        for name in ("series", "balances-1991", "key"):
            view.setActiveSheet(doc.Sheets.getByName(name))
            frozen[name] = (view.hasFrozenPanes(), view.getSplitColumn(), view.getSplitRow())
        doc.store()
        doc.close(True)

        self.assertEqual(frozen, {"series": (True, 1, 2), "balances-1991": (True, 1, 1),
                                  "key": (True, 1, 1)})
        data = os.path.join(self.dir, "data")
        r = run([TOOL, "import", book, data])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(": the empty years before a column's first figure taken as 0: ", r.stderr)
        self.assertIn(" 1966 to 1979\n", r.stderr)
        # The sums themselves, worked out here, and the spreadsheet's.
        self.assertEqual(computed["inctot"], [186714, 200010])
        self.assertEqual(computed["sp_car"], [186714 - 24374 - 1876 - 40631,
                                              200010 - 25005 - 2000])
        self.assertEqual(computed["surp2"], [186714 - 24374 - 1876 - 68546,
                                             200010 - 25005 - 2000 - 69000])
        typed = {code for items in ITEMS.values() for code in items}
        # The totals over items of which some were typed (fixtot's four were not): the years
        # before 1980 are 0, then the typed years, then nothing.
        totals = {"inctot", "taxtot", "uttot", "cartot", "sp_tax", "sp_fix", "sp_uti", "sp_car",
                  "surp1", "surp2", "surp3", "surp4"}
        for code, figures in computed.items():
            expected = [0] * (1980 - FIRST_YEAR) + figures if code in typed | totals else []
            self.assertEqual(values(os.path.join(data, code + ".dat")), expected, code)
        self.assertEqual(values(os.path.join(data, "fixtot.dat")), [])
        self.assertEqual(values(os.path.join(data, "sav1991.dat")),
                         [31134, 142000, 31134, 142000, 30000, 140000])
        self.assertEqual(values(os.path.join(data, "sav1992.dat")), [])


def main():
    global TOOL
    TOOL = sys.argv.pop(1)
    missing = [p for p in ("soffice", "ssconvert") if shutil.which(p) is None]
    if uno is None:
        missing.append("python3-uno")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(77)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
