#!/usr/bin/python3
"""End-to-end cases of trevallo-batch that must fail cleanly: exit code, message on stderr, no
output file (and a result of an earlier run left as it was), never a crash. Plus --help.

usage: test_cli.py TREVALLO_BATCH
"""

import datetime
import locale
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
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


CLI_FIXTURES = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "cli")
XLSX_FIXTURES = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "xlsx")
XLS_FIXTURES = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "xls")
TEMPLATE_FIXTURES = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "templates")
HOSTILE_FIXTURES = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "hostile")
HOSTILE_PACKAGES = ["name_dotdot", "name_absolute", "name_inner_dotdot", "name_backslash", "duplicate",
                    "duplicate_case", "rel_outside"]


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
        "folder": os.path.join(work, "一个文件夹.xlsx"),
        "data_copy": os.path.join(work, "数据副本.xlsx"),
        "no_folder_output": os.path.join(work, "没有这个文件夹", "result.xlsx"),
        "lo_template": os.path.join(CLI_FIXTURES, "lo_template.xlsx"),
        "pie_xlt": os.path.join(TEMPLATE_FIXTURES, "plain_pie.xlt"),
        "scatter_template": os.path.join(CLI_FIXTURES, "openpyxl_scatter_template.xlsx"),
        "lo_error_values": os.path.join(CLI_FIXTURES, "lo_error_values.xlsx"),
        "ods": os.path.join(CLI_FIXTURES, "lo_data.ods"),
        "ods_renamed": os.path.join(work, "renamed-ods.xlsx"),
        "protected": os.path.join(CLI_FIXTURES, "openpyxl_protected.xlsx"),
        "macros": os.path.join(XLSX_FIXTURES, "macros.xlsm"),
        "strict": os.path.join(CLI_FIXTURES, "openpyxl_strict.xlsx"),
        "strict_template": os.path.join(CLI_FIXTURES, "strict_template.xltx"),
        "formulas": os.path.join(CLI_FIXTURES, "openpyxl_formulas.xlsx"),
        "text_readings": os.path.join(CLI_FIXTURES, "openpyxl_text_readings.xlsx"),
        "legacy_chart_sheets": os.path.join(XLS_FIXTURES, "data_chart_sheets.xls"),
        "legacy_sheet_kinds": os.path.join(XLS_FIXTURES, "sheet_kinds.xls"),
    }
    for name in HOSTILE_PACKAGES:
        paths[name] = os.path.join(HOSTILE_FIXTURES, name + ".xlsx")
    write_points(paths["with_charts"], [("EX1", [1, 2, 3])], chart_sheet=True)
    with open(paths["garbage"], "wb") as f:
        f.write(b"This is not a workbook at all.\n" * 40)
    with open(paths["data"], "rb") as f:
        whole = f.read()
    with open(paths["truncated"], "wb") as f:
        f.write(whole[: len(whole) // 2])
    write_points(paths["error_value"], [("EX1", [1, 2, 3]), ("坏值", [4, ("=1/0", "#DIV/0!"), 6])])
    write_points(paths["long_name"], [("EX1", [1, 2]), (LONG_NAME, [3, 4])])
    os.makedirs(paths["folder"])
    shutil.copyfile(paths["data"], paths["data_copy"])
    shutil.copyfile(paths["ods"], paths["ods_renamed"])
    return paths


def case(label, template, data, extra=(), texts=(), code=1, absent=(), output=None):
    """One failing command line: the exit code, texts the message must hold and must not hold, and
    where the output goes when not to a fresh file and over an earlier result."""
    return dict(label=label, template=template, data=data, extra=list(extra), texts=list(texts), code=code,
                absent=list(absent), output=output)


# The names of the object model's members, and the application's English words, are not the user's.
MODEL_WORDS = ["WorksheetFunction", "Unable to", "Charts.Item", "Axis.", "Series.Name"]
DATE_FORMS = "yyyy-m-d、yyyy/m/d 或 yyyy年m月d日"

FAILING_CASES = [
    case("missing template", "missing", "data", texts=["没有这个文件.xlsx"]),
    case("missing data workbook", "template", "missing", texts=["没有这个文件.xlsx"]),
    case("data workbook with a chart sheet", "template", "with_charts", texts=[CHART_SHEETS_NOTICE]),
    # A legacy one, one of its chart sheets unreadable: the same notice, before anything is saved.
    case("legacy data workbook with chart sheets", "template", "legacy_chart_sheets", texts=[CHART_SHEETS_NOTICE],
         absent=["无法写入", "坏图"]),
    case("data workbook that is no zip", "template", "garbage", texts=["garbage.xlsx"]),
    case("truncated data workbook", "template", "truncated", texts=["truncated.xlsx"]),
    case("template without a chart sheet", "data", "data", texts=["data.xlsx", "没有图表工作表"]),
    case("error value among the Y values", "template", "error_value", texts=["坏值", "#DIV/0!"],
         absent=MODEL_WORDS),
    case("#N/A written by LibreOffice", "template", "lo_error_values",
         texts=["UP4", "B10", "#N/A", "请清除 B 列中的错误值"], absent=MODEL_WORDS),
    case("worksheet name too long with 图", "template", "long_name", texts=[LONG_NAME, "不能超过 30 个字符"]),
    # Settings are refused before any file is opened: the missing data workbook is not reached.
    case("start number that is no number", "template", "missing", ["--start-number", "abc"],
         ["--start-number", "“abc”"], code=2),
    case("start number beyond 16 bits", "template", "missing", ["--start-number", "40000"],
         ["--start-number", "“40000”"], code=2),
    case("date that is no date", "template", "missing", ["--start-date", "2000-13-45"],
         ["--start-date", "“2000-13-45”", DATE_FORMS], code=2, absent=MODEL_WORDS),
    case("date as eight digits", "template", "missing", ["--start-date", "20000101"],
         ["--start-date", "“20000101”", DATE_FORMS], code=2),
    case("date beyond Excel's dates", "template", "missing", ["--end-date", "10000-1-1"],
         ["--end-date", "“10000-1-1”", "9999-12-31"], code=2),
    case("start after the end", "template", "missing", ["--start-date", "2009-1-1"],
         ["--start-date", "“2009-1-1”", "--end-date", "“2008-12-31”"], code=2),
    case("unit year", "template", "missing", ["--unit", "year"], ["--unit", "“year”", "年、月 或 日"], code=2),
    case("unit 季", "template", "missing", ["--unit", "季"], ["--unit", "“季”", "年、月 或 日"], code=2),
    case("interval 0", "template", "missing", ["--interval", "0"], ["--interval", "“0”", "大于 0"], code=2),
    case("interval that is no number", "template", "missing", ["--interval", "每年"],
         ["--interval", "“每年”", "大于 0"], code=2),
    case("empty Y-axis title", "template", "missing", ["--y-title", ""], ["--y-title", "不能为空"], code=2,
         absent=MODEL_WORDS),
    # Paths that cannot be right are refused before reading.
    case("folder as template", "folder", "data", texts=["--template", "文件夹"], code=2),
    case("folder as data workbook", "template", "folder", texts=["--data", "文件夹"], code=2),
    case("folder as output", "template", "data", texts=["--output", "文件夹"], code=2, output="folder"),
    case("output that is the data workbook", "template", "data_copy", texts=["数据文件本身"], code=2,
         output="data_copy"),
    case("output in a missing folder", "template", "data", texts=["没有这个文件夹", "文件夹不存在"],
         absent=["Success"], output="no_folder_output"),
    # The template is read before the data workbook, and blamed for itself.
    case("pie-chart .xlt template", "pie_xlt", "missing",
         texts=["plain_pie.xlt", "饼图", "折线图"], absent=["没有这个文件"] + MODEL_WORDS),
    case("scatter-chart template", "scatter_template", "data",
         texts=["openpyxl_scatter_template.xlsx", "散点图", "折线图"], absent=["EX1"] + MODEL_WORDS),
    case("OpenDocument data workbook", "template", "ods", texts=["OpenDocument", ".xlsx"],
         absent=["Content_Types"]),
    case("OpenDocument renamed .xlsx", "template", "ods_renamed", texts=["OpenDocument", ".xlsx"],
         absent=["Content_Types"]),
    case("OpenDocument template", "ods", "data", texts=["lo_data.ods", "OpenDocument"]),
    case("workbook with a protected structure", "template", "protected",
         texts=["openpyxl_protected.xlsx", "结构受保护"]),
    # Packages made by hand to harm whoever unpacks a result made from them: refused, nothing written.
    case("member named ../", "template", "name_dotdot",
         texts=["name_dotdot.xlsx：数据文件损坏：部件 ../evil.txt 的名称中有“..”路径段"]),
    case("member named by an absolute path", "template", "name_absolute",
         texts=["数据文件损坏：部件 /tmp/evil.txt 的名称是绝对路径"]),
    case("member named xl/../../", "template", "name_inner_dotdot",
         texts=["数据文件损坏：部件 xl/../../evil.txt 的名称中有“..”路径段"]),
    case("member named with backslashes", "template", "name_backslash",
         texts=["数据文件损坏：部件 xl\\..\\..\\evil.txt 的名称中有反斜杠"]),
    case("worksheet part twice", "template", "duplicate",
         texts=["duplicate.xlsx：数据文件损坏：部件 xl/worksheets/sheet1.xml 重复"]),
    case("worksheet part twice, in other case", "template", "duplicate_case",
         texts=["数据文件损坏：部件 XL/Worksheets/Sheet1.xml 重复"]),
    case("relationship out of the package", "template", "rel_outside",
         texts=["部件 xl/workbook.xml 的关系 rId1 指向包外的目标“../../sheet1.xml”"]),
]

if os.geteuid() != 0:  # the superuser writes into any folder
    FAILING_CASES.append(case("output in a read-only folder", "template", "data",
                              texts=["read-only", "没有在该文件夹中写入的权限"], absent=["Success"],
                              output="read_only_output"))


def crashed(result, stderr):
    return result.returncode < 0 or any(mark in stderr for mark in CRASH_MARKS)


def check_failing(report, cli, paths, work):
    earlier = os.path.join(work, "earlier-result.xlsx")
    read_only = os.path.join(work, "read-only")
    os.makedirs(read_only)
    os.chmod(read_only, 0o555)
    paths["read_only_output"] = os.path.join(read_only, "result.xlsx")
    for c in FAILING_CASES:
        label = c["label"]
        # A result of an earlier run stands where the output goes: a failed run must not touch it.
        with open(earlier, "wb") as f:
            f.write(b"earlier result")
        fresh = os.path.join(work, "fresh-output.xlsx")
        outputs = (fresh, earlier) if c["output"] is None else (paths[c["output"]],)
        before = {}
        for output in outputs:
            if os.path.isfile(output):
                with open(output, "rb") as f:
                    before[output] = f.read()
        for output in outputs:
            result = ps.run_cli(cli, paths[c["template"]], paths[c["data"]], output, extra=c["extra"])
            stderr = result.stderr.decode("utf-8", "replace")
            where = f"{label} -> {os.path.basename(output)}"
            report.check(not crashed(result, stderr), where, f"crashed: {result.returncode} {stderr[-400:]!r}")
            report.equal(result.returncode, c["code"], where, f"exit code (stderr {stderr.strip()[:300]!r})")
            report.check(stderr.strip(), where, "no message on stderr")
            for text in c["texts"]:
                report.check(text in stderr, where, f"message {stderr.strip()!r} does not name {text!r}")
            for text in c["absent"]:
                report.check(text not in stderr, where, f"message {stderr.strip()!r} holds {text!r}")
        if c["output"] is None:
            report.check(not os.path.exists(fresh), label, "an output file was written")
            with open(earlier, "rb") as f:
                report.equal(f.read(), b"earlier result", label, "content of the earlier result")
            if os.path.exists(fresh):
                os.remove(fresh)
        for output, content in before.items():
            with open(output, "rb") as f:
                report.check(f.read() == content, label, f"{os.path.basename(output)} was changed")
        report.equal(sorted(n for n in os.listdir(read_only)), [], label, "files in the read-only folder")
    os.chmod(read_only, 0o755)


def check_macros(report, cli, paths, work):
    """A macro-enabled data workbook saved as .xlsx loses its macros, and the log says so; saved as
    .xlsm it keeps them and nothing is said."""
    for name, told in (("result.xlsx", True), ("result.xlsm", False)):
        output = os.path.join(work, name)
        result = ps.run_cli(cli, paths["template"], paths["macros"], output)
        stdout = result.stdout.decode("utf-8", "replace")
        where = f"macros -> {name}"
        report.equal(result.returncode, 0, where, f"exit code (stderr {result.stderr.decode('utf-8', 'replace')!r})")
        report.equal("宏没有保存" in stdout, told, where, f"notice of the dropped macros in {stdout!r}")


# What the log says of each worksheet's readings, and of a workbook without such readings.
READING_LINES = {
    # Computed: nothing to say.
    "formulas": [],
    "text_readings": [
        "工作表“文本日期”：A 列有 3 个以文本存储的日期",
        "工作表“文本数字”：B 列有 2 个以文本存储的数字，未绘出",
    ],
    "data": [],
}


def check_readings(report, cli, paths, work):
    """Formulas without results are computed, readings stored as text are charted and the log says
    so per worksheet before the closing line; the formulas are kept in the result, with the
    computed values as their results."""
    for key, expected in READING_LINES.items():
        output = os.path.join(work, f"readings-{key}.xlsx")
        result = ps.run_cli(cli, paths["template"], paths[key], output)
        stdout = result.stdout.decode("utf-8", "replace").splitlines()
        where = f"readings of {os.path.basename(paths[key])}"
        report.equal(result.returncode, 0, where, f"exit code (stderr {result.stderr.decode('utf-8', 'replace')!r})")
        report.equal([line for line in stdout if line.startswith("工作表")], expected, where, "log lines")
        report.check(stdout and stdout[-1].startswith("绘图完成"), where, f"no closing line last in {stdout!r}")
        if key == "formulas" and os.path.isfile(output):
            with zipfile.ZipFile(output) as z:
                sheet = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
            for formula in ("<f>B2+B3</f>", "<f>MAX(B2:B5)*2</f>"):
                report.check(formula in sheet, where, f"formula {formula} not kept in the result")
            # Their computed values are saved as their results: openpyxl reads what the chart shows.
            values = openpyxl.load_workbook(output, data_only=True)["EX1"]
            report.equal([values["B4"].value, values["B6"].value], [3, 8], where, "saved results")


def check_strict(report, cli, paths, work):
    """Strict Open XML files (read as a transitional package would be, a Strict workbook seemed to
    have no worksheets: a run without charts that reported success) give every worksheet its
    chart, in a result written as a transitional package."""
    for template, data in (("template", "strict"), ("strict_template", "strict"), ("strict_template", "data")):
        output = os.path.join(work, f"strict-{template}-{data}.xlsx")
        where = f"{os.path.basename(paths[template])} with {os.path.basename(paths[data])}"
        result = ps.run_cli(cli, paths[template], paths[data], output)
        report.equal(result.returncode, 0, where, f"exit code (stderr {result.stderr.decode('utf-8', 'replace')!r})")
        if not os.path.isfile(output):
            report.check(False, where, "no result written")
            continue
        with zipfile.ZipFile(output) as z:
            strict_parts = [n for n in z.namelist() if b"purl.oclc.org" in z.read(n)]
        report.equal(strict_parts, [], where, "parts with Strict names")
        workbook = openpyxl.load_workbook(output)
        worksheets = [ws.title for ws in workbook.worksheets]
        report.equal([sheet.title for sheet in workbook.chartsheets], [f"{n}图" for n in worksheets], where,
                     "chart sheets")
        report.check(worksheets, where, "no worksheets in the result")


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


def check_embedded_template(report, cli, paths, work):
    """A template saved by LibreOffice holds its chart in a worksheet: that chart is the one copied,
    and the log says where it came from."""
    output = os.path.join(work, "from-embedded.xlsx")
    result = ps.run_cli(cli, paths["lo_template"], paths["data"], output)
    stdout = result.stdout.decode("utf-8", "replace")
    label = "template with its chart in a worksheet"
    report.equal(result.returncode, 0, label, f"exit code (stderr {result.stderr.decode('utf-8', 'replace')!r})")
    report.check("lo_template.xlsx" in stdout and "“模版数据”" in stdout and "嵌入图表" in stdout, label,
                 f"the log does not say which chart was taken: {stdout!r}")
    report.check(os.path.isfile(output), label, "no result written")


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


# Paths that are no file to read, and a result the system cannot write; each is told at once in
# Chinese. A run that waits on one is stopped well before the suite's own timeout, and fails.
HOSTILE_TIMEOUT = 30
ENGLISH_REASONS = ["File name too long", "No space", "Permission denied", "Read-only", "No such file",
                   "Not a directory", "Success", "Write error"]


def check_hostile_paths(report, cli, paths, work):
    fifo = os.path.join(work, "管道.xlsx")
    os.mkfifo(fifo)
    long_component = "长" * 90 + ".xlsx"  # 275 bytes: over the 255 a name may hold
    unreadable = [("FIFO", "--data", fifo), ("FIFO", "--template", fifo),
                  ("/dev/null", "--data", "/dev/null"), ("/dev/zero", "--template", "/dev/zero"),
                  ("folder", "--data", paths["folder"]), ("folder", "--template", paths["folder"])]
    for label, option, path in unreadable:
        where = f"{label} as {option}"
        given = {"--template": paths["template"], "--data": paths["data"], option: path}
        outcome = run_briefly(report, where, [cli, "--template", given["--template"], "--data", given["--data"],
                                              "--output", os.path.join(work, "hostile.xlsx")])
        if outcome is None:
            continue
        code, stderr = outcome
        report.equal(code, 2, where, f"exit code (stderr {stderr.strip()[:300]!r})")
        for text in (option, f"“{path}”", "文件夹" if label == "folder" else "不是普通文件"):
            report.check(text in stderr, where, f"message {stderr.strip()!r} does not name {text!r}")
    unwritable = [("output name too long", os.path.join(work, long_component), "文件名或路径过长"),
                  ("output in a missing folder", paths["no_folder_output"], "文件夹不存在"),
                  ("output below a file", os.path.join(paths["data_copy"], "result.xlsx"), "路径中有一段不是文件夹")]
    unwritable = [(where, ["--output", output], output, reason) for where, output, reason in unwritable]
    unwritable.append(("pictures folder name too long",
                       ["--output", os.path.join(work, "pictures.xlsx"), "--images", os.path.join(work, long_component)],
                       os.path.join(work, long_component), "文件名或路径过长"))
    for where, options, output, reason in unwritable:
        outcome = run_briefly(report, where, [cli, "--template", paths["template"], "--data", paths["data"]] + options)
        if outcome is None:
            continue
        code, stderr = outcome
        report.equal(code, 1, where, f"exit code (stderr {stderr.strip()[:300]!r})")
        for text in (os.path.basename(output), reason):
            report.check(text in stderr, where, f"message {stderr.strip()!r} does not name {text!r}")
        for text in ENGLISH_REASONS:
            report.check(text not in stderr, where, f"message {stderr.strip()!r} holds {text!r}")
    os.remove(fifo)


def run_briefly(report, where, command):
    """(exit code, stderr) of a run that must end at once; None, and a failure, if it waits."""
    try:
        result = subprocess.run(command, capture_output=True, timeout=HOSTILE_TIMEOUT, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        report.check(False, where, f"still running after {HOSTILE_TIMEOUT} s: it waits on the file")
        return None
    stderr = result.stderr.decode("utf-8", "replace")
    report.check(not crashed(result, stderr), where, f"crashed: {result.returncode} {stderr[-400:]!r}")
    return result.returncode, stderr


def check_comma_decimal_locale(report, cli, paths, work):
    """Under a locale whose decimal point is a comma the run, its pictures and its report are what
    they are under C: every number is read and written with a point."""
    try:
        locale.setlocale(locale.LC_NUMERIC, "de_DE.UTF-8")
        comma_decimal = locale.localeconv()["decimal_point"] == ","
        locale.setlocale(locale.LC_NUMERIC, "C")
    except locale.Error:
        comma_decimal = False
    if not report.check(comma_decimal, "locale de_DE.UTF-8", "not installed (locales-all)"):
        return
    made = {}
    for name in ("C", "de_DE.UTF-8"):
        folder = os.path.join(work, "locale-" + name)
        os.makedirs(folder)
        command = [cli, "--template", paths["template"], "--data", paths["data"],
                   "--output", os.path.join(folder, "result.xlsx"), "--images", os.path.join(folder, "pictures"),
                   "--image-format", "svg", "--report", os.path.join(folder, "report.pdf")]
        environment = dict(os.environ, LC_ALL=name, LANG=name)
        result = subprocess.run(command, capture_output=True, timeout=ps.CLI_TIMEOUT, stdin=subprocess.DEVNULL,
                                env=environment)
        report.equal(result.returncode, 0, f"under {name}", f"exit code (stderr {result.stderr[-300:]!r})")
        made[name] = folder
    plain, comma = made["C"], made["de_DE.UTF-8"]
    with zipfile.ZipFile(os.path.join(plain, "result.xlsx")) as a, \
            zipfile.ZipFile(os.path.join(comma, "result.xlsx")) as b:
        report.equal(b.namelist(), a.namelist(), "result under de_DE", "parts")
        for name in a.namelist():
            if name in b.namelist():
                report.check(a.read(name) == b.read(name), "result under de_DE", f"{name} differs from C's")
    pictures = sorted(os.listdir(os.path.join(plain, "pictures")))
    report.check(pictures, "pictures under C", "none made")
    report.equal(sorted(os.listdir(os.path.join(comma, "pictures"))), pictures, "pictures under de_DE", "names")
    for name in pictures:
        with open(os.path.join(plain, "pictures", name), "rb") as f:
            expected = f.read()
        picture = os.path.join(comma, "pictures", name)
        if os.path.exists(picture):
            with open(picture, "rb") as f:
                report.check(f.read() == expected, "pictures under de_DE", f"{name} differs from C's")
    if shutil.which("pdftotext"):
        texts = [subprocess.run(["pdftotext", os.path.join(folder, "report.pdf"), "-"], capture_output=True,
                                timeout=60).stdout for folder in (plain, comma)]
        report.check(texts[0] and texts[0] == texts[1], "report under de_DE", "its text differs from C's")


def check_legacy_chart_sheets_template(report, cli, paths, work):
    """The legacy workbook with a readable and an unreadable chart sheet, as the template: its
    first chart sheet is the one copied, and openpyxl reads a chart sheet before every worksheet."""
    label = "legacy workbook with chart sheets as the template"
    output = os.path.join(work, "from-legacy-chart-sheets.xlsx")
    result = ps.run_cli(cli, paths["legacy_chart_sheets"], paths["data"], output)
    stderr = result.stderr.decode("utf-8", "replace")
    if not report.equal(result.returncode, 0, label, f"exit code (stderr {stderr.strip()[-300:]!r})"):
        return
    workbook = openpyxl.load_workbook(output)
    try:
        names = workbook.sheetnames
        charts = [sheet.title for sheet in workbook.chartsheets]
        worksheets = [sheet.title for sheet in workbook.worksheets]
    finally:
        workbook.close()
    report.equal(charts, [name + "图" for name in worksheets], label, "chart sheets openpyxl reads")
    report.equal(names, [n for name in worksheets for n in (name + "图", name)], label, "sheet order")


# What sheet_kinds.xls (Spreadsheet::WriteExcel) holds beyond its cells: each kind is carried
# over but for what EX3 holds that a package cannot (a rule whose formula is an array, texts longer
# than Excel takes); the words of each kind's notice.
SHEET_KINDS = ["超链接", "数据有效性", "条件格式", "自动筛选", "页面设置", "分级显示"]
SHEET_KINDS_NOT_CARRIED = {kind: f"注意：工作表“EX3”中的{kind}未能带到结果文件中"
                           for kind in ("超链接", "数据有效性", "页面设置")}


def check_legacy_sheet_kinds(report, cli, paths, work):
    """The legacy data workbook with hyperlinks, validation, conditional formats, an autofilter, a
    page setup and outline levels: the run succeeds and names only the kind it cannot carry over,
    once, as a notice."""
    label = "legacy data workbook with kinds beyond its cells"
    output = os.path.join(work, "from-legacy-sheet-kinds.xlsx")
    result = ps.run_cli(cli, paths["template"], paths["legacy_sheet_kinds"], output)
    stderr = result.stderr.decode("utf-8", "replace")
    if not report.equal(result.returncode, 0, label, f"exit code (stderr {stderr.strip()[-300:]!r})"):
        return
    notices = [line for line in result.stdout.decode("utf-8", "replace").splitlines()
               if line.startswith("注意：")]
    for kind in SHEET_KINDS:
        told = [line for line in notices if kind in line]
        expected = [SHEET_KINDS_NOT_CARRIED[kind]] if kind in SHEET_KINDS_NOT_CARRIED else []
        report.equal(told, expected, label, f"notices naming {kind}")


RUNS_AT_ONCE = 8


def run_at_once(commands):
    """Starts every command before waiting for any; (exit code, stderr) of each, None for a run
    still going after the command's time limit (it is then killed)."""
    processes = [subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for command in commands]
    outcomes = []
    for process in processes:
        try:
            _, stderr = process.communicate(timeout=ps.CLI_TIMEOUT)
            outcomes.append((process.returncode, stderr.decode("utf-8", "replace")))
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            outcomes.append(None)
    return outcomes


def check_valid_result(report, where, path):
    """A result package openpyxl opens, with the samples' worksheets and their chart sheets."""
    try:
        names = ps.openpyxl_sheet_names(path)
    except Exception as e:  # whatever openpyxl raises for a broken package
        report.check(False, where, f"openpyxl cannot open {os.path.basename(path)}: {e!r}")
        return
    report.check(names and any(name.endswith("图") for name in names), where, f"sheets {names!r}")


def check_runs_at_once(report, cli, paths, work):
    """Runs at the same time into one output, or into one folder: each output a whole result and
    no temporary file left beside the results."""
    layouts = [("same output", lambda folder, k: os.path.join(folder, "result.xlsx")),
               ("one folder", lambda folder, k: os.path.join(folder, f"result-{k}.xlsx"))]
    for label, output_of in layouts:
        where = f"{RUNS_AT_ONCE} runs at once, {label}"
        folder = os.path.join(work, f"at-once {label}")
        os.makedirs(folder)
        outputs = [output_of(folder, k) for k in range(RUNS_AT_ONCE)]
        outcomes = run_at_once([[cli, "--template", paths["template"], "--data", paths["data"], "--output", output]
                                for output in outputs])
        for k, outcome in enumerate(outcomes):
            if not report.check(outcome is not None, where, f"run {k} still going after {ps.CLI_TIMEOUT} s"):
                continue
            code, stderr = outcome
            report.check(not crashed(subprocess.CompletedProcess([], code), stderr), where, f"run {k} crashed")
            report.equal(code, 0, where, f"exit code of run {k} (stderr {stderr.strip()[-300:]!r})")
        expected = sorted(set(os.path.basename(output) for output in outputs))
        report.equal(sorted(os.listdir(folder)), expected, where, "files in the folder")
        for name in expected:
            if os.path.exists(os.path.join(folder, name)):
                check_valid_result(report, f"{where}: {name}", os.path.join(folder, name))


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    work = tempfile.mkdtemp(prefix="trevallo-cli-")
    try:
        paths = make_inputs(work)
        check_failing(report, cli, paths, work)
        check_hostile_paths(report, cli, paths, work)
        check_macros(report, cli, paths, work)
        check_readings(report, cli, paths, work)
        check_strict(report, cli, paths, work)
        check_usage(report, cli, paths, work)
        check_success_replaces(report, cli, paths, work)
        check_embedded_template(report, cli, paths, work)
        check_progress(report, cli, paths, work)
        check_comma_decimal_locale(report, cli, paths, work)
        check_legacy_chart_sheets_template(report, cli, paths, work)
        check_legacy_sheet_kinds(report, cli, paths, work)
        check_runs_at_once(report, cli, paths, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report.finish("test_cli")


if __name__ == "__main__":
    sys.exit(main())
