// BIFF8 formula tokens turned into A1 texts: each case's tokens are spelled out byte by byte as
// the format lays them down, and the text is what Excel shows for them.
#include <gtest/gtest.h>

#include "tests/support/case_names.h"
#include "workbook/biff/formula_text.h"

namespace trevallo::workbook {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes)
    out += static_cast<char>(b);
  return out;
}

const FormulaNames &Names() {
  static const FormulaNames names = [] {
    FormulaNames n;
    n.sheets = {"P1", "Other", "它's"};
    n.externs = {SheetRangeRef{true, 1, 1}, SheetRangeRef{true, 2, 2}, SheetRangeRef{false, 0, 0},
                 SheetRangeRef{true, -1, -1}};
    n.names = {"Readings"};
    return n;
  }();
  return names;
}

struct TurnCase {
  const char *name;
  std::string tokens;
  FormulaBase base;
  std::string text; // "" when the formula is not turned
};

class FormulaTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(FormulaTurnTest, GivesTheTextExcelShows) {
  const TurnedFormula turned = FormulaText(GetParam().tokens, Names(), GetParam().base);
  if (GetParam().text.empty()) {
    EXPECT_FALSE(turned.text) << *turned.text;
    EXPECT_FALSE(turned.untaken.empty());
  } else {
    ASSERT_TRUE(turned.text) << turned.untaken;
    EXPECT_EQ(*turned.text, GetParam().text);
  }
}

// Column fields carry the relative flags: 0xC000 both relative, 0 both absolute.
INSTANTIATE_TEST_SUITE_P(
    Tokens, FormulaTurnTest,
    ::testing::Values(
        // ptgRef B2 relative, ptgInt 2, ptgMul; ptgRef $A$1 absolute, ptgAdd
        TurnCase{"RefsAndOperators",
                 Bytes({0x24, 1, 0, 1, 0xC0, 0x1E, 2, 0, 0x05, 0x24, 0, 0, 0, 0, 0x03}),
                 {},
                 "B2*2+$A$1"},
        TurnCase{"MixedReferenceAndPercent", Bytes({0x44, 4, 0, 2, 0x80, 0x14}), {}, "$C5%"},
        // ptgArea $B$2:B9 value class, ptgFuncVar SUM with one argument
        TurnCase{"AreaInSum",
                 Bytes({0x45, 1, 0, 8, 0, 1, 0, 1, 0xC0, 0x42, 1, 4, 0}),
                 {},
                 "SUM($B$2:B9)"},
        TurnCase{"AttrSum",
                 Bytes({0x25, 1, 0, 8, 0, 1, 0xC0, 1, 0xC0, 0x19, 0x10, 0, 0}),
                 {},
                 "SUM(B2:B9)"},
        // ptgFunc ROUND (fixed two arguments) over ptgNum 2.5 and ptgInt 1
        TurnCase{"FixedFunctionAndNumber",
                 Bytes({0x1F, 0, 0, 0, 0, 0, 0, 4, 0x40, 0x1E, 1, 0, 0x41, 27, 0}),
                 {},
                 "ROUND(2.5,1)"},
        // ptgStr "a""b" 8-bit, ptgStr "测" 16-bit, ptgConcat, in parentheses
        TurnCase{"StringsQuotedAndWide",
                 Bytes({0x17, 3, 0, 'a', '"', 'b', 0x17, 1, 1, 0x4B, 0x6D, 0x08, 0x15}),
                 {},
                 "(\"a\"\"b\"&\"测\")"},
        TurnCase{
            "UnaryBoolAndError", Bytes({0x1D, 1, 0x13, 0x1C, 0x07, 0x0E}), {}, "-TRUE<>#DIV/0!"},
        // ptgRef3d on Other and on a sheet whose name needs quotes; ptgArea3d on a deleted sheet
        TurnCase{"OtherSheets",
                 Bytes({0x3A, 0, 0, 0, 0, 0, 0, 0x5A, 1, 0, 1, 0, 1, 0xC0, 0x03}),
                 {},
                 "'Other'!$A$1+'它''s'!B2"},
        TurnCase{"DeletedSheet", Bytes({0x3B, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {}, "#REF!"},
        TurnCase{"DefinedName", Bytes({0x23, 1, 0, 0, 0, 0x42, 1, 5, 0}), {}, "AVERAGE(Readings)"},
        // ptgRefN: offsets from the cell (row -1, column +2) when relative
        TurnCase{"SharedRelative", Bytes({0x2C, 0xFF, 0xFF, 0x02, 0xC0}), {9, 1}, "D9"},
        TurnCase{"SharedAreaAbsoluteStart",
                 Bytes({0x2D, 1, 0, 0, 0, 1, 0, 0xFF, 0xC0, 0x42, 1, 4, 0}),
                 {5, 2},
                 "SUM($B$2:B6)"},
        // IF with its jump marks (ptgAttr if, goto) around the branches
        TurnCase{
            "IfWithJumps",
            Bytes({0x24, 1,    0, 1, 0xC0, 0x1E, 11, 0,    0x0D, 0x19, 0x02, 5,    0, 0x1E, 1, 0,
                   0x19, 0x08, 3, 0, 0x1E, 0,    0,  0x19, 0x08, 3,    0,    0x42, 3, 1,    0}),
            {},
            "IF(B2>11,1,0)"},
        TurnCase{"MissingArgument", Bytes({0x1E, 1, 0, 0x16, 0x42, 2, 1, 0}), {}, "IF(1,)"},
        // Not turned: an array constant, another workbook, an unknown function, a token cut
        // short, a shared formula's pointer, leftovers on the stack.
        TurnCase{"ArrayConstant", Bytes({0x60, 0, 0, 0, 0, 0, 0, 0}), {}, ""},
        TurnCase{"ExternalWorkbook", Bytes({0x3A, 2, 0, 0, 0, 0, 0}), {}, ""},
        TurnCase{"UnknownFunction", Bytes({0x41, 0xFF, 0x0F}), {}, ""},
        TurnCase{"Truncated", Bytes({0x1F, 0, 0, 0}), {}, ""},
        TurnCase{"SharedPointer", Bytes({0x01, 1, 0, 2, 0}), {}, ""},
        TurnCase{"TwoValuesLeft", Bytes({0x1E, 1, 0, 0x1E, 2, 0}), {}, ""},
        TurnCase{"OperatorWithoutOperands", Bytes({0x03}), {}, ""},
        TurnCase{"NameOutOfRange", Bytes({0x23, 2, 0, 0, 0}), {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
