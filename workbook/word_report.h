// The embedded engine's public face, the door to writing a Word report: a cover, a list of
// figures, one figure a page with its caption, tables of labelled rows, as plain data.
//
//   WordReport { cover, figures_heading, figures, tables_heading, tables }   (plain data)
//   WriteWordReport(report, path)      a .docx package: A4, the page number in the footer
//   WordPackageParts(report)           the package's parts as they are written, for checking
//
// Contract:
// - The figures are PNG bytes, printed at the size given; their captions read "图 n title",
//   n a SEQ field; the list of figures is a TOC field over them (\c "图"), filled in beforehand
//   as a reader that does not update fields shows it.
// - A table's first row is its heads, repeated on every page it runs over; cells marked as
//   numbers are right-aligned; a row with a note shows the note across its cells.
// - The file appears only once complete; one that cannot be written throws SaveError
//   (workbook/errors.h) naming the path, and an earlier file of that name stays as it was.
#pragma once

#include "workbook/docx/word_document.h"
#include "workbook/docx/word_package_writer.h"
