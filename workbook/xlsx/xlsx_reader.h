// Reading an OOXML workbook or template (.xlsx, .xlsm, .xltx, .xltm) into a Document.
#pragma once

#include <memory>
#include <string>

#include "workbook/document/document.h"

namespace trevallo::workbook {

// Reads the sheet list, every worksheet's cells, the date system, and every chart sheet with the
// parts it uses. Throws FileFormatError naming `path` and what is wrong.
Document ReadXlsxFile(const std::string &path);
// The same of a package already in memory (the bytes of the file once at `path`).
Document ReadXlsxBytes(std::shared_ptr<const std::string> bytes, const std::string &path);

} // namespace trevallo::workbook
