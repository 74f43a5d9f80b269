#!/usr/bin/python3
"""The batch job done with openpyxl, for the benchmark's comparison: reads the data workbook,
puts one chart sheet before every worksheet (a line chart of columns A and B, rows 2 to 8000, with
its title, axis titles and a date category axis), and saves the result.

usage: /usr/bin/python3 openpyxl_job.py DATA.xlsx OUTPUT.xlsx
"""

import sys

import openpyxl
from openpyxl.chart import LineChart, Reference


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    workbook = openpyxl.load_workbook(sys.argv[1])
    for number, sheet in enumerate(list(workbook.worksheets), start=1):
        chart = LineChart()
        chart.title = "图 %d %s 测值过程线" % (number, sheet.title)
        chart.x_axis.title = "日期"
        chart.y_axis.title = "测值"
        chart.x_axis.number_format = "yyyy-mm-dd"
        chart.legend = None
        chart.add_data(Reference(sheet, min_col=2, min_row=2, max_row=8000))
        chart.set_categories(Reference(sheet, min_col=1, min_row=2, max_row=8000))
        values = [row[0] for row in sheet.iter_rows(min_row=2, max_row=8000, min_col=2,
                                                    max_col=2, values_only=True)
                  if isinstance(row[0], (int, float))]
        if values:
            chart.y_axis.scaling.min = min(values)
            chart.y_axis.scaling.max = max(values)
        chartsheet = workbook.create_chartsheet(sheet.title + "图",
                                                workbook.worksheets.index(sheet) + number - 1)
        chartsheet.add_chart(chart)
    workbook.save(sys.argv[2])


if __name__ == "__main__":
    main()
