// The comments of a worksheet written anew: the comments part (xl/commentsN.xml) with their
// authors and texts, and the legacy drawing (VML) that Excel needs to show them, each comment a
// hidden note box beside its cell.
#pragma once

#include <string>
#include <vector>

#include "workbook/model/sheet_look.h"

namespace trevallo::workbook {

std::string CommentsXml(const std::vector<CellComment> &comments);
// `drawing_number` (from 1) keeps the shape ids of each sheet's drawing apart.
std::string CommentsVml(const std::vector<CellComment> &comments, unsigned drawing_number);

} // namespace trevallo::workbook
