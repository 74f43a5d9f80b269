// What a legacy worksheet holds beyond its cells is read into its look: hyperlinks, data
// validation, conditional formats, the autofilter, the page setup and the outline.
// sheet_kinds.xls was written by Spreadsheet::WriteExcel (its conditional formats' records by
// hand, as WriteExcel has none); see tests/fixtures/xls/make_perl_fixtures.pl for what it holds.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "workbook/biff/xls_reader.h"
#include "workbook/model/cell_reference.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

std::string Area(const CellArea &area) {
  return ColumnLetters(area.first_column) + std::to_string(area.first_row + 1) + ":" +
         ColumnLetters(area.last_column) + std::to_string(area.last_row + 1);
}

const SheetLook &Look(const LegacyWorkbook &book, const std::string &sheet) {
  for (const LegacySheet &s : book.sheets) {
    if (s.name == sheet) return s.look;
  }
  ADD_FAILURE() << "no sheet " << sheet;
  static const SheetLook kNone;
  return kNone;
}

std::string Link(const Hyperlink &link) {
  return Area(link.area) + " " + link.target + " " + link.location;
}

std::string Rule(const DataValidation &rule) {
  std::ostringstream out;
  out << rule.type << " " << rule.op << " " << rule.formula1 << " " << rule.formula2 << " "
      << rule.error_style << " " << (rule.allow_blank ? "blank " : "") << rule.prompt_title << "/"
      << rule.prompt << "/" << rule.error_title << "/" << rule.error;
  for (const CellArea &area : rule.areas)
    out << " " << Area(area);
  return out.str();
}

std::string Side(const BorderSide &side) { return side.style + "," + side.color; }

std::string Differential(const DifferentialLook &look) {
  std::ostringstream out;
  out << "bold=" << (look.bold ? (*look.bold ? "1" : "0") : "-")
      << " italic=" << (look.italic ? (*look.italic ? "1" : "0") : "-")
      << " strike=" << (look.strike ? (*look.strike ? "1" : "0") : "-")
      << " font=" << look.font_color;
  if (look.has_fill) {
    out << " fill=" << look.fill.pattern << "," << look.fill.foreground << ","
        << look.fill.background;
  }
  out << " border=" << Side(look.border.left) << ";" << Side(look.border.right) << ";"
      << Side(look.border.top) << ";" << Side(look.border.bottom);
  return out.str();
}

std::string Format(const ConditionalFormat &format, std::size_t rule) {
  if (rule >= format.rules.size()) return "no rule";
  const ConditionalRule &r = format.rules[rule];
  std::string out;
  for (const CellArea &area : format.areas)
    out += Area(area) + " ";
  out += r.type + " " + r.op;
  for (const std::string &formula : r.formulas)
    out += " " + formula;
  return out;
}

std::string Filter(const Autofilter &filter) {
  std::ostringstream out;
  out << Area(filter.area);
  for (const FilterColumn &column : filter.columns) {
    out << " column " << column.column << (column.all_conditions ? " and" : " or");
    for (const FilterCondition &condition : column.conditions)
      out << " " << condition.op << " " << condition.value;
  }
  return out.str();
}

std::string Page(const std::optional<PageSetup> &setup) {
  if (!setup) return "none";
  std::ostringstream out;
  out << setup->orientation << " paper " << setup->paper_size << " scale " << setup->scale
      << " first " << (setup->first_page_number ? std::to_string(*setup->first_page_number) : "-")
      << " fit " << (setup->fit_to_page ? "" : "no ") << setup->fit_width << "x"
      << setup->fit_height << " margins " << setup->margins.left << " " << setup->margins.right
      << " " << setup->margins.top << " " << setup->margins.bottom << " " << setup->margins.header
      << " " << setup->margins.footer << " [" << setup->header << "] [" << setup->footer << "]"
      << (setup->center_horizontally ? " hcenter" : "")
      << (setup->center_vertically ? " vcenter" : "") << (setup->gridlines ? " grid" : "");
  return out.str();
}

std::string Rows(const SheetLook &look) {
  std::string out;
  for (const RowLook &row : look.rows) {
    if (row.outline_level || row.collapsed) {
      out += std::to_string(row.row + 1) + ":" + std::to_string(row.outline_level) +
             (row.collapsed ? "c " : " ");
    }
  }
  return out;
}

std::string Columns(const SheetLook &look) {
  std::string out;
  for (const ColumnLook &column : look.columns) {
    out += ColumnLetters(column.first) + ":" + std::to_string(column.outline_level) + " ";
  }
  return out;
}

std::string Outline(const SheetOutline &outline) {
  return "rows " + std::to_string(outline.row_levels) + " columns " +
         std::to_string(outline.column_levels) + (outline.summary_below ? " below" : " above") +
         (outline.summary_right ? " right" : " left");
}

struct FeatureCase {
  const char *name;
  std::function<std::string(const LegacyWorkbook &)> read;
  std::string expected;
  friend void PrintTo(const FeatureCase &c, std::ostream *out) { *out << c.name; }
};

class XlsSheetFeaturesTest : public ::testing::TestWithParam<FeatureCase> {
protected:
  static void SetUpTestSuite() {
    book_ = new LegacyWorkbook(ReadXlsBytes(ReadXlsFixture("sheet_kinds.xls"), "sheet_kinds.xls"));
  }
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }
  static LegacyWorkbook *book_;
};
LegacyWorkbook *XlsSheetFeaturesTest::book_ = nullptr;

TEST_P(XlsSheetFeaturesTest, IsReadIntoTheSheetsLook) {
  EXPECT_EQ(GetParam().read(*book_), GetParam().expected);
}

// The nth of a list, or a text saying there is none, so a missing one fails the case.
template <class T, class F>
std::function<std::string(const LegacyWorkbook &)>
Nth(const char *sheet, std::vector<T> SheetLook::*list, std::size_t n, F show) {
  return [=](const LegacyWorkbook &book) {
    const std::vector<T> &items = Look(book, sheet).*list;
    return n < items.size() ? show(items[n]) : "only " + std::to_string(items.size());
  };
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, XlsSheetFeaturesTest,
    ::testing::Values(
        FeatureCase{"WebPage", Nth("EX1", &SheetLook::hyperlinks, 0, Link),
                    "A9:A9 http://example.com/ "},
        FeatureCase{"Tooltip",
                    Nth("EX1", &SheetLook::hyperlinks, 0, [](const Hyperlink &l) { return l.tooltip; }),
                    "打开示例网站"},
        FeatureCase{"PlaceInTheWorkbook", Nth("EX1", &SheetLook::hyperlinks, 1, Link),
                    "A10:A10  EX2!A1"},
        FeatureCase{"File", Nth("EX1", &SheetLook::hyperlinks, 2, Link),
                    "A11:A11 file:///c:/temp/data.xls "},
        FeatureCase{"Mail", Nth("EX1", &SheetLook::hyperlinks, 3, Link),
                    "A12:A12 mailto:surveyor@example.com "},
        FeatureCase{"LinkOfTheOtherSheet", Nth("EX2", &SheetLook::hyperlinks, 0, Link),
                    "A9:A9 http://example.com/ "},
        FeatureCase{"Decimal", Nth("EX1", &SheetLook::validations, 0, Rule),
                    "decimal greaterThan 0  stop blank /// B2:B7"},
        FeatureCase{"TypedList", Nth("EX1", &SheetLook::validations, 1, Rule),
                    "list between \"高,低\"  stop blank 测点状态/选择高或低// C2:C7"},
        FeatureCase{"WholeBetweenWithAWarning", Nth("EX1", &SheetLook::validations, 2, Rule),
                    "whole between 1 100 warning blank //超出范围/请输入 1 到 100 D2:D7"},
        FeatureCase{"Date", Nth("EX1", &SheetLook::validations, 3, Rule),
                    "date greaterThanOrEqual 36526  stop blank /// E2:E7"},
        FeatureCase{"TextLength", Nth("EX1", &SheetLook::validations, 4, Rule),
                    "textLength lessThanOrEqual 10  stop blank /// F2:F7"},
        FeatureCase{"ListOfARange", Nth("EX1", &SheetLook::validations, 5, Rule),
                    "list between $A$2:$A$7  stop blank /// G2:G7"},
        FeatureCase{"RulesExcelCannotTakeLeftOut",
                    [](const LegacyWorkbook &b) {
                      return std::to_string(Look(b, "EX3").validations.size());
                    },
                    "0"},
        FeatureCase{"LinkTooLongLeftOut",
                    [](const LegacyWorkbook &b) {
                      return std::to_string(Look(b, "EX3").hyperlinks.size());
                    },
                    "0"},
        FeatureCase{"HeaderTooLongLeftOut",
                    [](const LegacyWorkbook &b) {
                      const auto &setup = Look(b, "EX3").page_setup;
                      return setup ? "[" + setup->header + "]" : "none";
                    },
                    "[]"},
        FeatureCase{"CellValueRule",
                    Nth("EX2", &SheetLook::conditional_formats, 0,
                        [](const ConditionalFormat &f) { return Format(f, 0); }),
                    "A2:A7 cellIs greaterThan 10"},
        FeatureCase{"CellValueRulesLook",
                    Nth("EX2", &SheetLook::conditional_formats, 0,
                        [](const ConditionalFormat &f) { return Differential(f.rules[0].look); }),
                    "bold=1 italic=1 strike=- font=FF0000 fill=solid,FFFF00,FFFF00 "
                    "border=thin,000000;thin,000000;thin,000000;medium,0000FF"},
        FeatureCase{"ExpressionRule",
                    Nth("EX2", &SheetLook::conditional_formats, 0,
                        [](const ConditionalFormat &f) { return Format(f, 1); }),
                    "A2:A7 expression  A2>12"},
        FeatureCase{"ExpressionRulesLook",
                    Nth("EX2", &SheetLook::conditional_formats, 0,
                        [](const ConditionalFormat &f) {
                          return f.rules.size() > 1 ? Differential(f.rules[1].look) : "no rule";
                        }),
                    "bold=- italic=- strike=- font= fill=solid,00FF00,00FF00 border=,;,;,;,"},
        FeatureCase{"Autofilter",
                    [](const LegacyWorkbook &b) {
                      const auto &filter = Look(b, "EX1").autofilter;
                      return filter ? Filter(*filter) : "none";
                    },
                    "A1:B7 column 1 and greaterThan 11 lessThan 15"},
        FeatureCase{"NoAutofilter",
                    [](const LegacyWorkbook &b) {
                      return std::string(Look(b, "EX2").autofilter ? "one" : "none");
                    },
                    "none"},
        FeatureCase{"PageSetup",
                    [](const LegacyWorkbook &b) { return Page(Look(b, "EX1").page_setup); },
                    "landscape paper 9 scale 100 first 3 fit 1x2 margins 0.5 0.75 1 1 0.5 0.5 "
                    "[&C监测数据] [&R第 &P 页] hcenter grid"},
        FeatureCase{"ScaledPage",
                    [](const LegacyWorkbook &b) { return Page(Look(b, "EX2").page_setup); },
                    "portrait paper 0 scale 80 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 "
                    "[] [] grid"},
        FeatureCase{"RowLevels", [](const LegacyWorkbook &b) { return Rows(Look(b, "EX2")); },
                    "1:0c 2:1 3:2 4:1 "},
        FeatureCase{"ColumnLevels",
                    [](const LegacyWorkbook &b) { return Columns(Look(b, "EX2")); }, "B:1 "},
        FeatureCase{"Outline",
                    [](const LegacyWorkbook &b) { return Outline(Look(b, "EX2").outline); },
                    "rows 2 columns 1 above right"},
        FeatureCase{"NoOutline",
                    [](const LegacyWorkbook &b) { return Outline(Look(b, "EX1").outline); },
                    "rows 0 columns 0 below right"}),
    [](const auto &info) { return std::string(info.param.name); });

// Writers put a page setup and margins into every worksheet; each case edits the first
// worksheet's records of cells.xls (WriteExcel's defaults) and reads what it says.
struct EditCase {
  const char *name;
  std::function<void(std::string &)> edit;
  std::string expected;
  friend void PrintTo(const EditCase &c, std::ostream *out) { *out << c.name; }
};

class XlsPageSetupEditTest : public ::testing::TestWithParam<EditCase> {};

constexpr std::uint16_t kSetup = 0x00A1;

void SetSetupOptions(std::string &stream, std::uint16_t set, std::uint16_t clear) {
  const std::size_t at = FindRecord(stream, kSetup).DataOffset() + 10;
  PutU16(stream, at, static_cast<std::uint16_t>((GetU16(stream, at) | set) & ~clear));
}

TEST_P(XlsPageSetupEditTest, IsReadAsTheRecordsSay) {
  std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  GetParam().edit(stream);
  const LegacyWorkbook book = ReadXlsWorkbookStream(stream, "cells.xls");
  EXPECT_EQ(Page(book.sheets.at(0).look.page_setup), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, XlsPageSetupEditTest,
    ::testing::Values(
        EditCase{"AsWritten", [](std::string &) {},
                 "portrait paper 0 scale 100 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 [] "
                 "[] grid"},
        EditCase{"Landscape", [](std::string &s) { SetSetupOptions(s, 0, 0x0002); },
                 "landscape paper 0 scale 100 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 "
                 "[] [] grid"},
        EditCase{"LandscapeNotFromAPrinter",
                 [](std::string &s) { SetSetupOptions(s, 0x0004, 0x0002); },
                 " paper 0 scale 0 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 [] [] grid"},
        EditCase{"Scaled",
                 [](std::string &s) { PutU16(s, FindRecord(s, kSetup).DataOffset() + 2, 80); },
                 "portrait paper 0 scale 80 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 [] "
                 "[] grid"},
        EditCase{"FirstPageNumbered",
                 [](std::string &s) {
                   SetSetupOptions(s, 0x0080, 0);
                   PutU16(s, FindRecord(s, kSetup).DataOffset() + 4, 7);
                 },
                 "portrait paper 0 scale 100 first 7 fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 [] "
                 "[] grid"},
        EditCase{"NarrowLeftMargin",
                 [](std::string &s) {
                   const std::size_t at = FindRecord(s, 0x0026).DataOffset();
                   PutU32(s, at, 0);
                   PutU32(s, at + 4, 0x3FE00000); // 0.5 inch
                 },
                 "portrait paper 0 scale 100 first - fit no 0x0 margins 0.5 0.75 1 1 0.5 0.5 [] "
                 "[] grid"},
        EditCase{"MarginNoNumber",
                 [](std::string &s) {
                   const std::size_t at = FindRecord(s, 0x0026).DataOffset();
                   PutU32(s, at + 4, 0x7FF80000); // NaN
                 },
                 "portrait paper 0 scale 100 first - fit no 0x0 margins 0.75 0.75 1 1 0.5 0.5 [] "
                 "[] grid"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
