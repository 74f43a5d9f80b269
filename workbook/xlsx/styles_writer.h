// A styles part (xl/styles.xml) for a workbook the engine writes anew: one cell format per cell
// look its cells use (number format, font, fill, borders, alignment), each font, fill and border
// written once; and the differential formats its conditional formats give.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "workbook/model/cell_look.h"
#include "workbook/model/conditional_format.h"

namespace trevallo::workbook {

class NumberFormatStyles {
public:
  NumberFormatStyles();
  // The workbook's default font (the first), which column widths are measured in; Calibri 11
  // unless set. Set it before the first StyleFor.
  void SetDefaultFont(const FontLook &font);
  const FontLook &DefaultFont() const { return fonts_.front(); }
  // The cell format index (the s attribute) for a number format code in the default font;
  // "" is General (0).
  unsigned StyleFor(const std::string &code);
  // The cell format index for a whole look; the default look is 0. Its `style` names a style
  // added with AddNamedStyle (1 for the first), 0 or an unknown one Normal.
  unsigned StyleFor(const CellLook &look);
  // Adds a named cell style after Normal and those added before.
  void AddNamedStyle(const NamedCellStyle &style);
  // The differential format index (a rule's dxfId) of a conditional format's look.
  unsigned DifferentialFor(const DifferentialLook &look);
  std::string ToXml() const;

private:
  template <class T>
  static std::size_t IndexIn(std::vector<T> &list, std::map<T, std::size_t> &index, const T &item);

  std::vector<std::string> codes_; // number format id 164 + i
  std::map<std::string, std::size_t> code_index_;
  std::vector<FontLook> fonts_;
  std::map<FontLook, std::size_t> font_index_;
  std::vector<FillLook> fills_;
  std::map<FillLook, std::size_t> fill_index_;
  std::vector<BorderLook> borders_;
  std::map<BorderLook, std::size_t> border_index_;
  struct Xf {
    std::size_t format = 0, font = 0, fill = 0, border = 0;
    AlignmentLook alignment;
    std::size_t style = 0; // of a cell format: its named style's format
    auto Key() const { return std::tie(format, font, fill, border, alignment, style); }
    bool operator<(const Xf &other) const { return Key() < other.Key(); }
  };
  Xf XfOf(const CellLook &look);
  static void AppendXf(std::string &out, const Xf &xf, bool of_cell);
  std::vector<Xf> style_xfs_; // after Normal's
  std::vector<NamedCellStyle> named_;
  std::vector<Xf> xfs_;
  std::map<Xf, std::size_t> xf_index_;
  std::vector<DifferentialLook> differentials_;
};

} // namespace trevallo::workbook
