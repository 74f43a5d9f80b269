// Formulas computed over a small workbook in memory: what each gives (Excel's value, or no value
// and why), references to other formula cells on demand, shared formulas moved to their cells,
// cycles and long chains, and the bounds that keep a hostile text from costing without end.
#include <gtest/gtest.h>

#include "tests/support/case_names.h"
#include "workbook/formula/formula_tree.h"
#include "workbook/formula/recalculation.h"

namespace trevallo::workbook {
namespace {

// Sheet "S": A1:A3 = 1, 2, 3; B1 = "x"; B2 = TRUE; C1 = 0.5. Sheet "Other Sheet": A1 = 10.
// Each formula goes into D5 of S unless it says otherwise.
struct Book {
  Document document;
  Book() {
    auto s = std::make_shared<SheetEntry>();
    s->name = "S";
    Worksheet sheet;
    sheet.cells = {{0, 0, 1.0}, {0, 1, CellText("x")}, {0, 2, 0.5},
                   {1, 0, 2.0}, {1, 1, true},          {2, 0, 3.0}};
    s->content = std::move(sheet);
    auto other = std::make_shared<SheetEntry>();
    other->name = "Other Sheet";
    Worksheet second;
    second.cells = {{0, 0, 10.0}};
    other->content = std::move(second);
    document.sheets = {s, other};
  }
  Worksheet &S() { return *document.sheets[0]->worksheet(); }
  void Put(std::uint32_t row, std::uint32_t column, const std::string &text, std::int32_t rows = 0,
           std::int32_t columns = 0) {
    Worksheet &sheet = S();
    StaleFormula formula;
    formula.row = row;
    formula.column = static_cast<std::uint16_t>(column);
    formula.text = static_cast<std::uint32_t>(sheet.formula_texts.size());
    formula.row_shift = rows;
    formula.column_shift = columns;
    sheet.formula_texts.push_back(text);
    sheet.stale_formulas.push_back(formula);
  }
  CellValue At(std::uint32_t row, std::uint32_t column) {
    const Cell *cell = S().Find(row, column);
    return cell ? cell->value : CellValue();
  }
  std::string Problem(std::uint32_t row, std::uint32_t column) {
    for (const FormulaProblem &problem : S().formula_problems)
      if (problem.row == row && problem.column == column) return problem.cause;
    return "";
  }
};

struct Case {
  const char *name;
  std::string text;
  CellValue value;     // when it gives one
  const char *problem; // else a piece of the cause told
};

const Case kCases[] = {
    {"precedence", "1+2*3", 7.0, nullptr},
    {"negation_before_power", "-2^2", 4.0, nullptr},
    {"power_to_the_left", "2^3^2", 64.0, nullptr},
    {"percent", "50%", 0.5, nullptr},
    {"leading_equals", "=1+1", 2.0, nullptr},
    {"spaces", " 1 + 2 ", 3.0, nullptr},
    {"absolute_reference", "$A$1+A$2+$A3", 6.0, nullptr},
    {"lower_case", "sum(a1:a3)", 6.0, nullptr},
    {"whole_column", "SUM(A:A)", 6.0, nullptr},
    {"whole_row", "SUM(1:1)", 1.5, nullptr},
    {"other_sheet", "'Other Sheet'!A1*2", 20.0, nullptr},
    {"implicit_intersection_out", "A1:A3", CellError::Value, nullptr},
    {"text_doubled_quote", "\"a\"\"b\"", CellText("a\"b"), nullptr},
    {"concatenation", "A1&B1&TRUE", CellText("1xTRUE"), nullptr},
    {"empty_is_zero", "Z99", 0.0, nullptr},
    {"empty_in_text", "\"<\"&Z99&\">\"", CellText("<>"), nullptr},
    {"logical_in_arithmetic", "B2*3", 3.0, nullptr},
    {"text_in_arithmetic", "B1+1", CellError::Value, nullptr},
    {"error_constant", "#DIV/0!+1", CellError::Div0, nullptr},
    {"division_by_zero", "1/0", CellError::Div0, nullptr},
    {"zero_to_negative", "0^-1", CellError::Div0, nullptr},
    {"overflow", "10^400", CellError::Num, nullptr},
    {"round_decimal", "ROUND(-1.005,2)", -1.01, nullptr},
    {"roundup", "ROUNDUP(-1.21,1)", -1.3, nullptr},
    {"rounddown", "ROUNDDOWN(1.29,1)", 1.2, nullptr},
    {"mod_negative", "MOD(-3,2)", 1.0, nullptr},
    {"average_empty", "AVERAGE(Z1:Z9)", CellError::Div0, nullptr},
    {"max_empty", "MAX(Z1:Z9)", 0.0, nullptr},
    {"counta", "COUNTA(A1:C3)", 6.0, nullptr},
    {"and_of_texts_only", "AND(B1:B1)", CellError::Value, nullptr},
    {"if_lazy", "IF(TRUE,1,FOO())", 1.0, nullptr},
    {"iferror", "IFERROR(1/0,\"none\")", CellText("none"), nullptr},
    {"not", "NOT(A1>5)", true, nullptr},
    {"date_1900", "DATE(1900,1,1)", 1.0, nullptr},
    {"date_two_digit_year", "DATE(100,1,1)", 36526.0, nullptr},
    {"date_out_of_range", "DATE(10000,1,1)", CellError::Num, nullptr},
    {"log_base", "LOG(8,2)", 3.0, nullptr},
    {"na", "NA()", CellError::NA, nullptr},
    {"unknown_function", "IF(FALSE,1,FOO())", {}, "不支持函数 FOO"},
    {"newer_function", "_xlfn.STDEV.S(A1:A3)", {}, "不支持函数 _XLFN.STDEV.S"},
    {"defined_name", "Rate*2", {}, "不支持名称“Rate”"},
    {"unknown_sheet", "Nowhere!A1", {}, "没有工作表“Nowhere”"},
    {"union", "SUM((A1,A2))", {}, "并集"},
    {"array_constant", "SUM({1,2})", {}, "数组常量"},
    {"external", "[1]S!A1", {}, "外部"},
    {"three_d", "'S:Other Sheet'!A1", {}, "跨多张工作表"},
    {"unclosed", "(1+2", {}, "缺少右括号"},
    {"unclosed_text", "\"abc", {}, "右引号"},
    {"trailing", "1 2", {}, "无法识别"},
    {"empty", "", {}, "不完整"},
    {"bad_number", "1E+999", {}, "无效的数字"},
    {"wrong_argument_count", "ROUND()", {}, "参数个数"},
    {"too_long", "1" + std::string(kMaxFormulaText, '0'), {}, "公式过长"},
    {"nested_too_deep", std::string(100, '(') + "1" + std::string(100, ')'), {}, "嵌套过深"},
    {"chain_too_deep",
     "1" +
         [] {
           std::string s;
           for (int i = 0; i < 150; ++i)
             s += "+1";
           return s;
         }(),
     {},
     "过于复杂"},
};

class FormulaCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCase, GivesExcelsValueOrNoneAndWhy) {
  const Case &c = GetParam();
  Book book;
  book.Put(4, 3, c.text);
  ComputeStaleFormulas(book.document);
  if (c.problem) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(book.At(4, 3)));
    EXPECT_NE(book.Problem(4, 3).find(c.problem), std::string::npos) << book.Problem(4, 3);
    return;
  }
  EXPECT_EQ(book.Problem(4, 3), "");
  const CellValue value = book.At(4, 3);
  if (const double *expected = std::get_if<double>(&c.value)) {
    ASSERT_TRUE(std::holds_alternative<double>(value));
    EXPECT_DOUBLE_EQ(std::get<double>(value), *expected);
  } else {
    EXPECT_EQ(value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, FormulaCase, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormulaCells, AFormulaOverOthersComputesThemFirstWhateverTheirOrder) {
  Book book;
  book.Put(0, 4, "E2*2"); // E1 over E2, which comes later
  book.Put(1, 4, "SUM(A1:A3)+E3");
  book.Put(2, 4, "A1");
  ComputeStaleFormulas(book.document);
  EXPECT_EQ(book.At(0, 4), CellValue(14.0));
  EXPECT_EQ(book.At(1, 4), CellValue(7.0));
  EXPECT_TRUE(book.S().formula_problems.empty());
}

TEST(FormulaCells, ACycleIsAProblemOfEachCellOnItAndOfThoseOverIt) {
  Book book;
  book.Put(0, 4, "E2+1");
  book.Put(1, 4, "E1+1");
  book.Put(2, 4, "E3"); // itself
  book.Put(3, 4, "SUM(E1:E2)");
  book.Put(4, 4, "A1+1"); // untouched by them
  ComputeStaleFormulas(book.document);
  EXPECT_EQ(book.Problem(0, 4), "循环引用");
  EXPECT_EQ(book.Problem(1, 4), "循环引用");
  EXPECT_EQ(book.Problem(2, 4), "循环引用");
  EXPECT_NE(book.Problem(3, 4).find("“S”!E1 无法计算"), std::string::npos) << book.Problem(3, 4);
  EXPECT_EQ(book.At(4, 4), CellValue(2.0));
  EXPECT_EQ(book.S().formula_problems.size(), 4u);
}

// Each cell over its neighbour, 20000 deep: computed in steps, never nesting past the limit (a
// bare reference, "=F3", nests as much as one in an expression).
TEST(FormulaCells, ALongChainIsComputedUpwardsAndDownwards) {
  constexpr std::uint32_t kRows = 20000;
  for (bool upwards : {false, true}) {
    for (const char *tail : {"+1", ""}) {
      SCOPED_TRACE(std::string(upwards ? "over the one below" : "over the one above") + tail);
      Book book;
      for (std::uint32_t row = 0; row < kRows; ++row) {
        const bool first = upwards ? row + 1 == kRows : row == 0;
        const std::uint32_t next = upwards ? row + 2 : row; // the A1 row of the neighbour
        book.Put(row, 5, first ? "1" : "F" + std::to_string(next) + tail);
      }
      ComputeStaleFormulas(book.document);
      EXPECT_TRUE(book.S().formula_problems.empty());
      EXPECT_EQ(book.At(upwards ? 0 : kRows - 1, 5), CellValue(*tail ? double{kRows} : 1.0));
    }
  }
}

TEST(FormulaCells, ManyFormulasOverWholeColumnsStopAtABoundNotHours) {
  // 17000 values and 17000 sums of their column: 289 million cell reads, past the bound.
  Book book;
  constexpr std::uint32_t kRows = 17000;
  std::vector<Cell> cells;
  for (std::uint32_t row = 0; row < kRows; ++row)
    cells.push_back({row, 7, 1.0});
  book.S().cells = std::move(cells);
  for (std::uint32_t row = 0; row < kRows; ++row)
    book.Put(row, 8, "SUM(H:H)");
  ComputeStaleFormulas(book.document);
  EXPECT_EQ(book.At(0, 8), CellValue(double{kRows}));
  EXPECT_EQ(book.Problem(kRows - 1, 8), "工作簿中公式的计算量过大");
}

TEST(FormulaCells, ASharedFormulaMovesItsRelativeReferencesWithEachCell) {
  Book book;
  // Written for D1 as "A1*10+$C$1"; D2 and D3 take it one and two rows down, E1 one column
  // right, D1's text moved up beyond the first row is #REF!.
  book.Put(0, 3, "A1*10+$C$1");
  const std::uint32_t text = book.S().stale_formulas.back().text;
  for (auto [row, column, rows, columns] : {std::tuple{1u, 3u, 1, 0}, std::tuple{2u, 3u, 2, 0},
                                            std::tuple{0u, 4u, 0, 1}, std::tuple{5u, 3u, -1, 0}}) {
    StaleFormula formula;
    formula.row = row;
    formula.column = static_cast<std::uint16_t>(column);
    formula.text = text;
    formula.row_shift = rows;
    formula.column_shift = columns;
    book.S().stale_formulas.push_back(formula);
  }
  ComputeStaleFormulas(book.document);
  EXPECT_EQ(book.At(0, 3), CellValue(10.5));
  EXPECT_EQ(book.At(1, 3), CellValue(20.5));
  EXPECT_EQ(book.At(2, 3), CellValue(30.5));
  EXPECT_EQ(book.At(0, 4), CellValue(CellError::Value)) << "B1 is the text x";
  EXPECT_EQ(book.At(5, 3), CellValue(CellError::Ref));
}

TEST(FormulaCells, AStaleResultIsReplacedAndOneThatGivesNoneIsCleared) {
  Book book;
  book.S().cells.push_back({4, 6, 0.0}); // G5 saved as 0, as XlsxWriter saves it
  book.Put(4, 6, "A3*2");
  book.S().cells.push_back({5, 6, 0.0}); // G6 saved as 0, its formula gives no value
  book.Put(5, 6, "FOO()");
  book.S().cells.push_back({6, 6, 0.0}); // G7: a formula whose text could not be read
  StaleFormula unread;
  unread.row = 6;
  unread.column = 6;
  book.S().stale_formulas.push_back(unread);
  ComputeStaleFormulas(book.document);
  EXPECT_EQ(book.At(4, 6), CellValue(6.0));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(book.At(5, 6))) << "never the stale 0";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(book.At(6, 6)));
  EXPECT_NE(book.Problem(6, 6).find("不支持此类公式"), std::string::npos) << book.Problem(6, 6);
  EXPECT_TRUE(book.S().stale_formulas[0].result_changed);
}

} // namespace
} // namespace trevallo::workbook
