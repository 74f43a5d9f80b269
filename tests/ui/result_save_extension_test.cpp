#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/embedded_spreadsheet_engine.h"

namespace trevallo::ui::testing {
namespace {

struct SaveExtensionCase {
  const char *name;
  const char *path; // under tests/fixtures or samples
  const char *extension;
  // Named by its name, not its bytes, in the test list.
  friend void PrintTo(const SaveExtensionCase &c, std::ostream *out) { *out << c.name; }
};

class ResultSaveExtensionTest : public ::testing::TestWithParam<SaveExtensionCase> {};

// A result keeps its macros only as .xlsm: the save dialog offers that for a macro-enabled
// workbook, .xlsx for any other, whatever the format it was read from.
TEST_P(ResultSaveExtensionTest, OffersXlsmOnlyForAMacroEnabledWorkbook) {
  auto engine = MakeEmbeddedSpreadsheetEngine();
  auto application = engine->Factory()();
  auto workbook =
      application->OpenWorkbook(std::string(TREVALLO_SOURCE_DIR) + "/" + GetParam().path);
  EXPECT_EQ(engine->Result(*workbook)->SaveExtension(), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ResultSaveExtensionTest,
    ::testing::Values(SaveExtensionCase{"MacroWorkbook", "tests/fixtures/xlsx/macros.xlsm",
                                        ".xlsm"},
                      SaveExtensionCase{"Workbook", "samples/data.xlsx", ".xlsx"},
                      SaveExtensionCase{"Template", "samples/template.xltx", ".xlsx"},
                      SaveExtensionCase{"Legacy", "tests/fixtures/xls/cells.xls", ".xlsx"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::ui::testing
