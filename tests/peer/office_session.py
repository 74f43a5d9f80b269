"""A private, headless LibreOffice reached through UNO: the one way our checks and fixture scripts
start it, for reading our files back, for writing fixtures with a writer we did not write, and for
converting files (also from a shell script: office_session.py convert FILTER SOURCE TARGET...).

Each session has its own user profile in a temporary folder (a second soffice on a shared profile
would hand its work to the first), survives the exit code 81 of a fresh profile's first start, and
ends the soffice that it started by its process id.
"""

import os
import shutil
import sys
import signal
import subprocess
import tempfile
import threading
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

SOFFICE = shutil.which("soffice") or "/usr/bin/soffice"
FIRST_START_EXIT = 81


def office_available():
    return os.path.exists(SOFFICE)


class OfficeError(Exception):
    pass


def prop(name, value):
    """A PropertyValue, the argument of UNO's load and store calls."""
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def number_format(document, code):
    """The key of a number format code ("YYYY-MM-DD") in document, added when it has none."""
    formats = document.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = formats.queryKey(code, locale, False)
    return key if key != -1 else formats.addNew(code, locale)


class OfficeSession:
    def __init__(self, start_timeout=150, lifetime=900):
        self.start_timeout = start_timeout
        self.lifetime = lifetime
        self.watchdog = None
        self.folder = tempfile.mkdtemp(prefix="trevallo-office-")
        self.pipe = "trevallo_peer_%d" % os.getpid()
        self.process = None
        self.desktop = None

    def _launch(self):
        profile = uno.systemPathToFileUrl(os.path.join(self.folder, "profile"))
        command = [
            SOFFICE,
            "--headless",
            "--invisible",
            "--nologo",
            "--norestore",
            "--nodefault",
            "--nolockcheck",
            "-env:UserInstallation=" + profile,
            f"--accept=pipe,name={self.pipe};urp;StarOffice.ComponentContext",
        ]
        self.process = subprocess.Popen(
            command,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )

    def __enter__(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + self.start_timeout
        # A call into a hung office would block for ever; ending the office makes it fail instead.
        self.watchdog = threading.Timer(self.lifetime, self._kill)
        self.watchdog.daemon = True
        self.watchdog.start()
        self._launch()
        while time.monotonic() < deadline:
            code = self.process.poll()
            if code is not None:
                if code != FIRST_START_EXIT:
                    raise OfficeError(f"soffice ended with exit code {code} before accepting a connection")
                # A fresh profile's first start ends with 81 once the profile is made; start again.
                self._launch()
                continue
            try:
                context = resolver.resolve(
                    f"uno:pipe,name={self.pipe};urp;StarOffice.ComponentContext"
                )
            except NoConnectException:
                time.sleep(0.5)
                continue
            self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
            return self
        self.close()
        raise OfficeError(f"soffice did not accept a connection within {self.start_timeout} s")

    def load(self, path):
        """Opens a file hidden and read-only; a load that gives no document is an error."""
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        document = self.desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True), prop("ReadOnly", True)))
        if document is None:
            raise OfficeError(f"LibreOffice did not load {path}")
        return document

    def new_spreadsheet(self):
        """A new, hidden Calc document."""
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))

    @staticmethod
    def store(document, target, filter_name, *extra):
        """Saves document as target (replacing it) in the format of the named filter; extra are more
        PropertyValues of the store (a Password, say)."""
        url = uno.systemPathToFileUrl(os.path.abspath(target))
        document.storeToURL(url, (prop("FilterName", filter_name), prop("Overwrite", True)) + tuple(extra))

    def convert(self, source, target, filter_name):
        """Saves source as target in the file format of the named LibreOffice filter."""
        document = self.load(source)
        try:
            self.store(document, target, filter_name)
        finally:
            document.close(True)

    def _kill(self):
        process = self.process
        if process is not None and process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)

    def close(self):
        if self.watchdog is not None:
            self.watchdog.cancel()
            self.watchdog = None
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:  # the bridge goes down with the office; that is the point
                pass
            self.desktop = None
        if self.process is not None and self.process.poll() is None:
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=15)
        self.process = None
        shutil.rmtree(self.folder, ignore_errors=True)

    def __exit__(self, *exc):
        self.close()
        return False


def main(arguments):
    """office_session.py convert FILTER SOURCE TARGET [SOURCE TARGET]...: one session for them all."""
    if len(arguments) < 4 or arguments[0] != "convert" or len(arguments) % 2 != 0:
        raise SystemExit("usage: office_session.py convert FILTER SOURCE TARGET [SOURCE TARGET]...")
    filter_name, pairs = arguments[1], arguments[2:]
    with OfficeSession() as office:
        for source, target in zip(pairs[::2], pairs[1::2]):
            office.convert(source, target, filter_name)


if __name__ == "__main__":
    main(sys.argv[1:])
