// The workbook part (xl/workbook.xml): the list of sheets in order, and what refers to sheets by
// position (sheet-local defined names, the active and first visible tab).
#pragma once

#include <string>
#include <vector>

#include "workbook/document/document.h"

namespace trevallo::workbook {

struct SheetPlacement {
  std::string name;
  std::string rel_id;
  bool existing = false; // a <sheet> of the workbook part being edited, found by its rel_id
  SheetVisibility visibility = SheetVisibility::Visible; // for a new sheet
};

// The workbook part `xml` with its sheets in the order of `order`: existing entries keep every
// attribute but their name, new ones get the next free sheetId. Positions stored elsewhere in the
// part follow their sheets. Throws SaveError naming `path` when the part cannot be edited.
std::string EditedWorkbookXml(std::string xml, const std::vector<SheetPlacement> &order,
                              const std::string &path);

// A new workbook part for `order` (all new), with defined names whose local sheets are given by
// their positions in `order`.
std::string NewWorkbookXml(const std::vector<SheetPlacement> &order, bool date1904,
                           const std::vector<DefinedName> &names = {});

} // namespace trevallo::workbook
