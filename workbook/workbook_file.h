// The embedded engine's public face, the door to a workbook file: opening one, and telling
// whether it can serve as a run's chart template.
//
//   Document OpenWorkbookFile(path)         .xlsx/.xlsm/.xltx/.xltm by their zip container,
//                                           .xls/.xlt by their compound file
//   optional<string> ChartTemplateProblem(document)   what a chart template lacks, or nullopt
//   path PathFromUtf8(text), string Utf8FromPath(path) file names as the engine holds them
//
// Contract:
// - A file is read once into a Document held in memory and never written; a file that cannot be
//   read throws FileFormatError (workbook/errors.h) naming the file.
// - File names are UTF-8 text throughout the engine; the two conversions hand them to the system
//   without Windows' ANSI code page, which cannot hold every name.
// - Callers outside workbook/ include only the headers directly in workbook/, this one among
//   them (workbook/CMakeLists.txt lists them); the folders below are the engine's own and may
//   change without notice.
#pragma once

#include "workbook/document/document.h"
#include "workbook/open/chart_template_check.h"
#include "workbook/open/open_workbook.h"
#include "workbook/text/file_path.h"
