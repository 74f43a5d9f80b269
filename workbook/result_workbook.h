// The embedded engine's public face, the door to what a run left: the result workbook's sheets in
// order, the cells of its worksheets, its chart sheets' charts (workbook/chart.h), what the log
// says of its readings, and saving it.
//
//   ResultWorkbook::Sheets(), Cells(worksheet), Chart(chart_sheet), ChartModelOf(chart_sheet)
//   ResultWorkbook::SaveAs(path), WorksheetsWithoutChart(), HasMacros(), NotCarriedOver()
//   SurveyReadings(result.document(), x_area, y_area)    readings the chart shows otherwise
//
// Contract:
// - A ResultWorkbook shares the workbook with the engine that made it: copies are cheap, and the
//   references it hands out live as long as it does.
// - A name that is no sheet of the right kind throws std::out_of_range; a failed save throws
//   SaveError (workbook/errors.h) and leaves the target file as it was.
// - The cells' values and the date system are those of workbook/cells.h.
#pragma once

#include "workbook/cells.h"
#include "workbook/chart.h"
#include "workbook/embedded/reading_survey.h"
#include "workbook/embedded/result_workbook.h"
