// Reading an OOXML workbook or template (.xlsx, .xlsm, .xltx, .xltm) into a Document.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// Told after each sheet read, with the number of sheets of the workbook; what it throws ends the
// reading (a run stopped meanwhile).
using SheetReadProgress = std::function<void(std::size_t sheets_read, std::size_t sheets)>;

// Reads the sheet list, every worksheet's cells, the date system, and every chart sheet with the
// parts it uses. Throws FileFormatError naming `path` and what is wrong.
Document ReadXlsxFile(const std::string &path, const SheetReadProgress &progress = {});
// The same of a package already in memory (the bytes of the file once at `path`).
Document ReadXlsxBytes(std::shared_ptr<const std::string> bytes, const std::string &path);

} // namespace trevallo::workbook
