#!/usr/bin/python3
"""Checks a result workbook that the window saved, with the checks of check_openpyxl.py: the
sheet order, the cells kept, the package and every chart against the settings.

usage: check_window_result.py RESULT DATA TEMPLATE [key=value ...]
  keys as in peer_support.DEFAULTS (title, start_number, start_date, ...); missing: the defaults
"""

import sys

import check_openpyxl
import peer_support as ps


def main():
    if len(sys.argv) < 4:
        ps.fail_usage(sys.argv[0], "RESULT DATA TEMPLATE [key=value ...]")
    result, data, template = sys.argv[1:4]
    settings = dict(argument.split("=", 1) for argument in sys.argv[4:])
    report = ps.CheckFailures()
    check_openpyxl.check_output(report, "window", result, data, settings, template)
    return report.finish("check_window_result")


if __name__ == "__main__":
    sys.exit(main())
