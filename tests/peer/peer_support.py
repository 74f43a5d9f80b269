"""Shared pieces of the peer checks: running trevallo-batch, the expected chart settings worked out
independently of the C++ code, and small XML and reference helpers.

Everything here is derived from the inputs (the data workbook's cells and the options passed to the
command), never from the result that is being checked.
"""

import datetime
import math
import os
import re
import subprocess
import sys

# The window's settings at start-up; the command line uses the same defaults.
DEFAULTS = {
    "title": "图6-##nn##   混凝土坝护坦##cedian##测点扬压力人工测值变化过程线",
    "start_number": "1",
    "start_date": "2000-1-1",
    "end_date": "2008-12-31",
    "interval": "1",
    "unit": "年",
    "x_title": "日期",
    "y_title": "扬压力(m)",
}

OPTION_NAMES = {
    "title": "--title",
    "start_number": "--start-number",
    "start_date": "--start-date",
    "end_date": "--end-date",
    "interval": "--interval",
    "unit": "--unit",
    "x_title": "--x-title",
    "y_title": "--y-title",
}

# Long enough for a slow sanitizer build, short enough that a hang cannot stall CI.
CLI_TIMEOUT = 240

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))
SAMPLES_DIR = os.path.join(SOURCE_DIR, "samples")


class CheckFailures:
    """Collects failed checks so one run reports every difference, not just the first."""

    def __init__(self):
        self.failures = []
        self.count = 0

    def check(self, condition, where, message):
        self.count += 1
        if not condition:
            self.failures.append(f"{where}: {message}")
        return bool(condition)

    def equal(self, actual, expected, where, what):
        return self.check(actual == expected, where, f"{what} is {actual!r}, expected {expected!r}")

    def number(self, actual, expected, where, what):
        """Numbers are compared exactly: the file must hold the value that the text reads as."""
        try:
            value = float(actual)
        except (TypeError, ValueError):
            return self.check(False, where, f"{what} is {actual!r}, expected the number {expected!r}")
        return self.check(value == float(expected), where, f"{what} is {actual!r}, expected {expected!r}")

    def finish(self, name):
        for failure in self.failures:
            print("FAIL", failure)
        if self.count == 0:
            print(f"{name}: no checks were made")
            return 1
        print(f"{name}: {self.count - len(self.failures)} of {self.count} checks passed")
        return 1 if self.failures else 0


def run_cli(cli, template, data, output, settings=None, extra=None):
    """Runs trevallo-batch; settings maps DEFAULTS keys to option values (None: not passed)."""
    command = [cli, "--template", template, "--data", data, "--output", output]
    for key, value in (settings or {}).items():
        if value is not None:
            command += [OPTION_NAMES[key], value]
    command += extra or []
    return subprocess.run(command, capture_output=True, timeout=CLI_TIMEOUT, stdin=subprocess.DEVNULL)


def effective(settings):
    merged = dict(DEFAULTS)
    merged.update({k: v for k, v in (settings or {}).items() if v is not None})
    return merged


# --- the value-axis scale -------------------------------------------------------------------------


def general_text(value):
    """A double in general form with at most 15 significant digits."""
    text = "%.15g" % value
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = f"{mantissa}E{exponent[0]}{exponent[1:].lstrip('0').rjust(2, '0')}"
    return text


def hundredths_step(scaled_range, divisor):
    # Python's round() takes the nearest integer and a half to the even neighbour, on the exact
    # double; the result is an unbounded integer, so wide ranges do not overflow.
    return round(scaled_range / divisor) / 100


def axis_scale(maximum, minimum):
    """(axis maximum, axis minimum, major unit) as number texts."""
    data_range = maximum - minimum
    scaled = data_range * 100
    step3 = hundredths_step(scaled, 3)
    step4 = hundredths_step(scaled, 4)
    count3 = 4 if step3 * 3 < data_range else 3
    count4 = 5 if step4 * 4 < data_range else 4
    span3 = step3 * count3
    span4 = step4 * count4
    if span3 > span4:
        step, count = step4, count4
    else:
        step, count = step3, count3
    return general_text(minimum + step * count), general_text(minimum), general_text(step)


def value_axis_expectation(maximum, minimum):
    """What the value axis must hold: a fixed scale, or None where it is left automatic because the
    scale would have a major unit of 0 or an axis maximum below the data maximum."""
    top, bottom, unit = axis_scale(maximum, minimum)
    if float(unit) == 0 or float(top) < maximum:
        return None
    return {"max": top, "min": bottom, "major": unit}


class RangeError(Exception):
    pass


def extremes(values):
    """Max and Min over a range as the spreadsheet's worksheet functions give them: numbers only
    (text, logical values and empty cells skipped), 0 and 0 without any number."""
    numbers = []
    for value in values:
        if isinstance(value, bool) or value is None or isinstance(value, str):
            if isinstance(value, str) and value.startswith("#"):
                raise RangeError(value)
            continue
        if isinstance(value, datetime.datetime):
            value = serial_of_datetime(value)
        numbers.append(float(value))
    if not numbers:
        return 0.0, 0.0
    return max(numbers), min(numbers)


# --- dates -------------------------------------------------------------------------------------------

EPOCH_1900 = datetime.datetime(1899, 12, 30)


def serial_of_datetime(value):
    delta = value - EPOCH_1900
    return delta.days + delta.seconds / 86400.0


def serial_of_date_text(text):
    """The serial of a date typed as year-month-day with "-" or "/"."""
    match = re.fullmatch(r"\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})\s*", text)
    if not match:
        raise ValueError(f"not a year-month-day date: {text!r}")
    year, month, day = (int(g) for g in match.groups())
    return serial_of_datetime(datetime.datetime(year, month, day))


UNIT_CODES = {"年": 2, "月": 1, "日": 0}
TIME_UNIT_NAMES = {2: "years", 1: "months", 0: "days"}


# --- titles and references ------------------------------------------------------------------------


def chart_title(pattern, number, sheet_name):
    return pattern.replace("##nn##", str(number)).replace("##cedian##", sheet_name)


def parse_reference(formula):
    """Splits "'It''s'!$A$2:$A$8000" or "EX1!$A$2:$A$8000" into (sheet name, address); raises
    ValueError for a reference that is not written the way a spreadsheet reads it back."""
    if formula.startswith("="):
        formula = formula[1:]
    if formula.startswith("'"):
        index = 1
        name = []
        while True:
            if index >= len(formula):
                raise ValueError(f"unterminated quoted sheet name in {formula!r}")
            char = formula[index]
            if char == "'":
                if formula[index + 1 : index + 2] == "'":
                    name.append("'")
                    index += 2
                    continue
                index += 1
                break
            name.append(char)
            index += 1
        if formula[index : index + 1] != "!":
            raise ValueError(f"no '!' after the sheet name in {formula!r}")
        return "".join(name), formula[index + 1 :]
    name, bang, address = formula.partition("!")
    if not bang:
        raise ValueError(f"no sheet name in {formula!r}")
    if not re.fullmatch(r"[A-Za-z_\u0080-\uffff][A-Za-z0-9_.\u0080-\uffff]*", name) or re.fullmatch(
        r"[A-Za-z]{1,3}[0-9]+", name
    ):
        raise ValueError(f"sheet name {name!r} must be quoted in {formula!r}")
    return name, address


def openpyxl_sheet_names(path):
    import openpyxl

    workbook = openpyxl.load_workbook(path, read_only=True)
    try:
        return list(workbook.sheetnames)
    finally:
        workbook.close()


# trevallo-batch's exit code when it wrote the result but a worksheet's chart is empty.
EXIT_WITH_WARNINGS = 3


def numberless_sheets(path):
    """The worksheets of an .xlsx whose column B holds no number below the heading, as openpyxl
    reads it: their charts are empty, which trevallo-batch warns of."""
    import openpyxl

    workbook = openpyxl.load_workbook(path, read_only=True, data_only=True)
    try:
        found = []
        for sheet in workbook.worksheets:
            values = [row[0] for row in sheet.iter_rows(min_row=2, min_col=2, max_col=2, values_only=True)]
            if not any(isinstance(v, (int, float)) and not isinstance(v, bool) for v in values):
                found.append(sheet.title)
        return found
    finally:
        workbook.close()


def expected_exit_code(path):
    """0, or EXIT_WITH_WARNINGS when a worksheet of the .xlsx at path gets an empty chart."""
    return EXIT_WITH_WARNINGS if numberless_sheets(path) else 0


def fail_usage(script, usage):
    print(f"usage: {os.path.basename(script)} {usage}", file=sys.stderr)
    sys.exit(2)


def text_of(element, namespaces):
    """The text of a rich text element: every a:t in document order, paragraphs joined by "\\n"."""
    paragraphs = element.findall(".//a:p", namespaces)
    if not paragraphs:
        return "".join(t.text or "" for t in element.iter(f"{{{namespaces['a']}}}t"))
    return "\n".join(
        "".join(t.text or "" for t in p.iter(f"{{{namespaces['a']}}}t")) for p in paragraphs
    ).strip("\n")


def finite(value):
    return isinstance(value, (int, float)) and math.isfinite(value)
