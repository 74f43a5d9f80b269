#!/usr/bin/python3
"""End-to-end cases of trevallo-batch that must fail cleanly: exit code, message on stderr, no
output file (and a result of an earlier run left as it was), never a crash. Plus --help.

usage: test_cli.py TREVALLO_BATCH
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

import xlsxwriter

import peer_support as ps

CHART_SHEETS_NOTICE = "数据文件中已含有图表工作表，请选择只含数据工作表的文件。"
CRASH_MARKS = ("AddressSanitizer", "runtime error:", "terminate called", "Segmentation fault", "core dumped")
LONG_NAME = "A" * 31  # a valid worksheet name; with "图" appended it is one character too long


def write_points(path, sheets, chart_sheet=False):
    """A data workbook from (name, [B values]) pairs, dates in A; optionally with a chart sheet."""
    workbook = xlsxwriter.Workbook(path)
    date_format = workbook.add_format({"num_format": "yyyy-mm-dd"})
    for name, values in sheets:
        sheet = workbook.add_worksheet(name)
        sheet.write_row(0, 0, ["日期", "测值"])
        for index, value in enumerate(values, start=1):
            sheet.write_datetime(index, 0, datetime.datetime(2000, 1, 1) + datetime.timedelta(days=31 * index),
                                 date_format)
            if isinstance(value, tuple):  # (formula, cached result)
                sheet.write_formula(index, 1, value[0], None, value[1])
            else:
                sheet.write_number(index, 1, value)
    if chart_sheet:
        chart = workbook.add_chart({"type": "line"})
        chart.add_series({"values": f"='{sheets[0][0]}'!$B$2:$B$4"})
        workbook.add_chartsheet("已有图表").set_chart(chart)
    workbook.close()


def make_inputs(work):
    paths = {
        "template": os.path.join(ps.SAMPLES_DIR, "template.xltx"),
        "data": os.path.join(ps.SAMPLES_DIR, "data.xlsx"),
        "missing": os.path.join(work, "没有这个文件.xlsx"),
        "with_charts": os.path.join(work, "with-charts.xlsx"),
        "garbage": os.path.join(work, "garbage.xlsx"),
        "truncated": os.path.join(work, "truncated.xlsx"),
        "error_value": os.path.join(work, "error-value.xlsx"),
        "long_name": os.path.join(work, "long-name.xlsx"),
    }
    write_points(paths["with_charts"], [("EX1", [1, 2, 3])], chart_sheet=True)
    with open(paths["garbage"], "wb") as f:
        f.write(b"This is not a workbook at all.\n" * 40)
    with open(paths["data"], "rb") as f:
        whole = f.read()
    with open(paths["truncated"], "wb") as f:
        f.write(whole[: len(whole) // 2])
    write_points(paths["error_value"], [("EX1", [1, 2, 3]), ("坏值", [4, ("=1/0", "#DIV/0!"), 6])])
    write_points(paths["long_name"], [("EX1", [1, 2]), (LONG_NAME, [3, 4])])
    return paths


# label, template key, data key, extra arguments, texts that the message must hold
FAILING_CASES = [
    ("missing template", "missing", "data", [], ["没有这个文件.xlsx"]),
    ("missing data workbook", "template", "missing", [], ["没有这个文件.xlsx"]),
    ("start number that is no number", "template", "data", ["--start-number", "abc"], ["abc"]),
    ("start number beyond 16 bits", "template", "data", ["--start-number", "40000"], ["40000"]),
    ("data workbook with a chart sheet", "template", "with_charts", [], [CHART_SHEETS_NOTICE]),
    ("data workbook that is no zip", "template", "garbage", [], ["garbage.xlsx"]),
    ("truncated data workbook", "template", "truncated", [], ["truncated.xlsx"]),
    ("template without a chart sheet", "data", "data", [], ["data.xlsx"]),
    ("error value among the Y values", "template", "error_value", [], ["坏值"]),
    ("worksheet name too long with 图", "template", "long_name", [], [LONG_NAME]),
    ("date that is no date", "template", "data", ["--start-date", "2000-13-45"], ["2000-13-45"]),
]


def crashed(result, stderr):
    return result.returncode < 0 or any(mark in stderr for mark in CRASH_MARKS)


def check_failing(report, cli, paths, work):
    earlier = os.path.join(work, "earlier-result.xlsx")
    for label, template, data, extra, texts in FAILING_CASES:
        # A result of an earlier run stands where the output goes: a failed run must not touch it.
        with open(earlier, "wb") as f:
            f.write(b"earlier result")
        fresh = os.path.join(work, "fresh-output.xlsx")
        for output in (fresh, earlier):
            result = ps.run_cli(cli, paths[template], paths[data], output, extra=extra)
            stderr = result.stderr.decode("utf-8", "replace")
            where = f"{label} -> {os.path.basename(output)}"
            report.check(not crashed(result, stderr), where, f"crashed: {result.returncode} {stderr[-400:]!r}")
            report.check(result.returncode > 0, where, f"exit code {result.returncode}, expected a failure")
            report.check(stderr.strip(), where, "no message on stderr")
            for text in texts:
                report.check(text in stderr, where, f"message {stderr.strip()!r} does not name {text!r}")
        report.check(not os.path.exists(fresh), label, "an output file was written")
        with open(earlier, "rb") as f:
            report.equal(f.read(), b"earlier result", label, "content of the earlier result")
        if os.path.exists(fresh):
            os.remove(fresh)


def check_usage(report, cli, paths, work):
    result = subprocess.run([cli, "--help"], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    stdout = result.stdout.decode("utf-8", "replace")
    report.equal(result.returncode, 0, "--help", "exit code")
    for option in ["--template", "--data", "--output"] + list(ps.OPTION_NAMES.values()):
        report.check(option in stdout, "--help", f"usage on stdout does not list {option}")

    output = os.path.join(work, "never.xlsx")
    for label, arguments in (
        ("no arguments", []),
        ("no --output", ["--template", paths["template"], "--data", paths["data"]]),
        ("unknown option", ["--template", paths["template"], "--data", paths["data"], "--output", output,
                            "--colour", "red"]),
        ("option without its value", ["--template", paths["template"], "--data", paths["data"], "--output",
                                      output, "--title"]),
        ("unknown engine", ["--template", paths["template"], "--data", paths["data"], "--output", output,
                            "--engine", "libreoffice"]),
        # Only the Windows build drives Excel.
        ("Excel off Windows", ["--template", paths["template"], "--data", paths["data"], "--output", output,
                               "--engine", "excel"]),
    ):
        result = subprocess.run([cli] + arguments, capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        stderr = result.stderr.decode("utf-8", "replace")
        report.check(not crashed(result, stderr), label, f"crashed: {stderr[-400:]!r}")
        report.check(result.returncode > 0, label, f"exit code {result.returncode}, expected a failure")
        report.check(stderr.strip(), label, "no message on stderr")
        report.check(not os.path.exists(output), label, "an output file was written")


def check_success_replaces(report, cli, paths, work):
    """A complete run does write its result, also over an earlier one, and reports on stdout."""
    output = os.path.join(work, "结果 目录", "result.xlsx")
    os.makedirs(os.path.dirname(output))
    with open(output, "wb") as f:
        f.write(b"earlier result")
    result = ps.run_cli(cli, paths["template"], paths["data"], output)
    stderr = result.stderr.decode("utf-8", "replace")
    report.equal(result.returncode, 0, "complete run", f"exit code (stderr {stderr.strip()!r})")
    report.check(result.stdout.decode("utf-8", "replace").strip(), "complete run", "nothing on stdout")
    report.check("使用内置引擎绘图" in stderr, "complete run", f"no word of the engine in {stderr.strip()!r}")
    with open(output, "rb") as f:
        report.equal(f.read(2), b"PK", "complete run", "first bytes of the written result")


def run_on_terminal(command):
    """Runs command with a terminal as stdout and stderr; returns its exit code and all it wrote."""
    import pty
    import select

    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=terminal, stderr=terminal)
    os.close(terminal)
    written = b""
    while True:
        ready, _, _ = select.select([controller], [], [], ps.CLI_TIMEOUT)
        if not ready:
            process.kill()
            break
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the terminal is closed once the program has ended
            break
        if not chunk:
            break
        written += chunk
    os.close(controller)
    return process.wait(timeout=ps.CLI_TIMEOUT), written.decode("utf-8", "replace")


def check_progress(report, cli, paths, work):
    """On a terminal the run shows which chart of how many it is at; into a pipe or a file it
    writes only its log lines."""
    names = ps.openpyxl_sheet_names(paths["data"])
    output = os.path.join(work, "progress.xlsx")
    command = [cli, "--template", paths["template"], "--data", paths["data"], "--output", output]
    code, shown = run_on_terminal(command)
    report.equal(code, 0, "on a terminal", "exit code")
    for k in (1, len(names)):
        report.check(re.search(rf"(?<!\d){k}\s*/\s*{len(names)}(?!\d)", shown), "on a terminal",
                     f"no progress {k}/{len(names)} in {shown!r}")
    result = ps.run_cli(cli, paths["template"], paths["data"], output)
    report.equal(result.returncode, 0, "into a pipe", "exit code")
    for stream, text in (("stdout", result.stdout), ("stderr", result.stderr)):
        report.check(b"\r" not in text, "into a pipe", f"progress on {stream}: {text!r}")


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    work = tempfile.mkdtemp(prefix="trevallo-cli-")
    try:
        paths = make_inputs(work)
        check_failing(report, cli, paths, work)
        check_usage(report, cli, paths, work)
        check_success_replaces(report, cli, paths, work)
        check_progress(report, cli, paths, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report.finish("test_cli")


if __name__ == "__main__":
    sys.exit(main())
