#include "workbook/biff/xls_defined_names.h"

#include <iterator>

namespace trevallo::workbook {

void XlsDefinedNames::ReadSupBook(const BiffRecord &record) {
  // Only the first kind of SUPBOOK, "this workbook", has 0x0401 after its sheet count.
  supbooks_.push_back(record.data.size() >= 4 && BiffU16(record.data, 2) == 0x0401);
}

void XlsDefinedNames::ReadExternSheet(const XlsStream &stream, BiffRecordStream &records,
                                      const BiffRecord &record) {
  BiffContinuedReader table = stream.Continued(records, record, 0);
  const std::size_t count = table.U16();
  if (count > table.RemainingBytes() / 6) stream.Fail(stream.Where(record) + "的项数超出其长度");
  externs_.clear();
  externs_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t book = table.U16();
    SheetRangeRef range;
    range.first = static_cast<std::int16_t>(table.U16());
    range.last = static_cast<std::int16_t>(table.U16());
    // 0xFFFE and 0xFFFF mark a deleted sheet or the workbook itself: no sheet to name.
    range.this_workbook = book < supbooks_.size() && supbooks_[book];
    externs_.push_back(range);
  }
}

void XlsDefinedNames::ReadName(const XlsStream &stream, const BiffRecord &record) {
  stream.Need(record, 15);
  NameRecord name;
  const std::uint16_t flags = BiffU16(record.data, 0);
  const std::size_t length = static_cast<std::uint8_t>(record.data[3]);
  const std::size_t tokens = BiffU16(record.data, 4);
  name.sheet = BiffU16(record.data, 8);
  name.hidden = (flags & 0x0001) != 0;
  const bool wide = (static_cast<std::uint8_t>(record.data[14]) & 0x01) != 0;
  const std::size_t text_end = 15 + length * (wide ? 2 : 1);
  if (record.data.size() < text_end) stream.Fail(stream.Where(record) + "的名称长度超出记录");
  BiffContinuedReader text = stream.Alone(record, 14, text_end - 14);
  name.text = text.Characters(length, text.U8() & 0x01);
  if ((flags & 0x0020) != 0) {
    NameBuiltIn(name);
  } else if ((flags & 0x000E) == 0) { // not a function or macro name
    name.package = name.text;
  }
  if (record.data.size() - text_end < tokens) {
    stream.Fail(stream.Where(record) + "的公式长度超出记录");
  }
  name.tokens = std::string(record.data.substr(text_end, tokens));
  names_.push_back(std::move(name));
}

// A built-in name is one character, its number.
void XlsDefinedNames::NameBuiltIn(NameRecord &name) {
  static const char *const kBuiltIn[] = {
      "Consolidate_Area", "", "", "Extract", "Database", "Criteria", "Print_Area",
      "Print_Titles",     "", "", "",        "",         "",         "_FilterDatabase"};
  const unsigned code = name.text.empty() ? 0xFF : static_cast<unsigned char>(name.text[0]);
  name.text = code < std::size(kBuiltIn) ? kBuiltIn[code] : "";
  if (!name.text.empty()) name.package = "_xlnm." + name.text;
}

void XlsDefinedNames::Finish(const std::vector<std::string> &sheets,
                             std::vector<std::string> &not_read) {
  formula_names_.sheets = sheets;
  formula_names_.externs = externs_;
  for (const NameRecord &name : names_)
    formula_names_.names.push_back(name.text);
  for (const NameRecord &name : names_) {
    if (name.package.empty() || name.tokens.empty()) continue;
    if (name.sheet > sheets.size()) continue;
    TurnedFormula turned = FormulaText(name.tokens, formula_names_, FormulaBase{});
    if (!turned.text) {
      not_read.push_back("名称“" + name.text + "”的公式无法转换（" + turned.untaken +
                         "），未带到结果文件中");
      continue;
    }
    // A built-in name whose area was deleted means nothing to a package.
    if (name.package.rfind("_xlnm.", 0) == 0 && *turned.text == "#REF!") continue;
    DefinedName out;
    out.name = name.package;
    out.formula = std::move(*turned.text);
    out.hidden = name.hidden;
    if (name.sheet > 0) out.sheet = name.sheet - 1u;
    defined_names_.push_back(std::move(out));
  }
}

} // namespace trevallo::workbook
