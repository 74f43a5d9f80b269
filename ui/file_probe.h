// The probe of a chosen source file: it is opened for reading, its first bytes are read and it is
// closed again. A file that opens but holds no workbook (a text file, an empty file, whatever its
// name) is refused here, when it is chosen, by the signature the spreadsheet engine reads it by;
// the rest of the file is read only by the run.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace trevallo::ui {

// The file could not be opened for reading, or it is no workbook: `path` and `reason`, in the
// user's words.
class ProbeError : public FileError {
public:
  ProbeError(const std::string &path, const std::string &reason);
  const std::string &path() const { return place().file; }
  const std::string &reason() const { return cause(); }
};

// Why a file whose first bytes are `head` is no workbook of the kinds the program reads (a zip
// package: .xlsx, .xlsm, .xltx, .xltm; a compound file: .xls, .xlt); empty when it may be one.
std::string NotAWorkbookReason(std::string_view head);

// Opens `path` (UTF-8) for reading and closes it before returning, on every path. A folder, a FIFO
// or a device is no file to read: refused at once, never waited on. Throws ProbeError.
void ProbeFile(const std::string &path);

} // namespace trevallo::ui
