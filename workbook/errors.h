// The embedded engine's public face, the door to its file errors: which file, and what is wrong
// in reading or writing it.
//
//   WorkbookFileError   path(), problem(); what() is the whole message for the user
//     FileFormatError   a file the engine cannot read (OpenWorkbookFile, a run's OpenWorkbook)
//     SaveError         a workbook that could not be saved; the target is left as it was
#pragma once

#include "workbook/model/errors.h"
