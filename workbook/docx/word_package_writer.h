// A Word report (word_document.h) written as a .docx package: the document part, its styles,
// settings and footer, the figures as media parts, content types and relationships, through the
// package writer (opc/package_writer.h): the destination appears only once complete.
#pragma once

#include <string>
#include <vector>

#include "workbook/docx/word_document.h"

namespace trevallo::workbook {

// The package's parts by name, each as written (the figures' bytes as given).
struct WordPart {
  std::string name;
  std::string data;
};
std::vector<WordPart> WordPackageParts(const WordReport &report);

// Writes `report` to `path`. Throws SaveError naming the path when it cannot be written.
void WriteWordReport(const WordReport &report, const std::string &path);

} // namespace trevallo::workbook
