// What a legacy worksheet holds that the result does not take over is told, one line per kind.
// sheet_kinds.xls was written by Spreadsheet::WriteExcel (its conditional format's records by
// hand, as WriteExcel has none): hyperlinks on EX1 and EX2, data validation, an autofilter and a
// page setup on EX1, outline levels and a conditional format on EX2.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "workbook/biff/xls_reader.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

struct KindCase {
  const char *name;
  const char *kind;   // the words of the line that names it
  const char *sheets; // the worksheets the line names
};

class XlsSheetKindsTest : public ::testing::TestWithParam<KindCase> {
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
LegacyWorkbook *XlsSheetKindsTest::book_ = nullptr;

TEST_P(XlsSheetKindsTest, EachKindIsNamedOnceWithItsWorksheets) {
  int lines = 0;
  for (const std::string &line : book_->not_read) {
    if (line.find(GetParam().kind) == std::string::npos) continue;
    ++lines;
    EXPECT_EQ(line, std::string("工作表") + GetParam().sheets + "中的" + GetParam().kind +
                        "未能带到结果文件中");
  }
  EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, XlsSheetKindsTest,
                         ::testing::Values(KindCase{"Hyperlinks", "超链接", "“EX1”、“EX2”"},
                                           KindCase{"Validation", "数据有效性", "“EX1”"},
                                           KindCase{"ConditionalFormats", "条件格式", "“EX2”"},
                                           KindCase{"Autofilter", "自动筛选", "“EX1”"},
                                           KindCase{"PageSetup", "页面设置", "“EX1”"},
                                           KindCase{"Outline", "分级显示", "“EX2”"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Nothing else is told of this file: the writer's default page setup on EX2 is not a kind.
TEST_F(XlsSheetKindsTest, NothingElseIsTold) {
  std::string told;
  for (const std::string &line : book_->not_read)
    told += line + "\n";
  EXPECT_EQ(book_->not_read.size(), 6u) << told;
}

// Writers put a page setup and margins into every worksheet: only what differs from the default
// is told. Each case edits the first worksheet's records of cells.xls (WriteExcel's defaults).
struct EditCase {
  const char *name;
  std::function<void(std::string &)> edit;
  const char *kind; // the kind told, "" for none
};

class XlsSheetKindsEditTest : public ::testing::TestWithParam<EditCase> {};

constexpr std::uint16_t kSetup = 0x00A1;

void SetSetupOptions(std::string &stream, std::uint16_t set, std::uint16_t clear) {
  const std::size_t at = FindRecord(stream, kSetup).DataOffset() + 10;
  PutU16(stream, at, static_cast<std::uint16_t>((GetU16(stream, at) | set) & ~clear));
}

TEST_P(XlsSheetKindsEditTest, OnlyWhatDiffersFromTheDefaultIsTold) {
  std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  GetParam().edit(stream);
  const LegacyWorkbook book = ReadXlsWorkbookStream(stream, "cells.xls");
  std::string told;
  for (const std::string &line : book.not_read) {
    if (line.find("页面设置") != std::string::npos) told += line;
  }
  EXPECT_EQ(told, *GetParam().kind
                      ? std::string("工作表“EX1”中的") + GetParam().kind + "未能带到结果文件中"
                      : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, XlsSheetKindsEditTest,
    ::testing::Values(
        EditCase{"AsWritten", [](std::string &) {}, ""},
        EditCase{"Landscape", [](std::string &s) { SetSetupOptions(s, 0, 0x0002); }, "页面设置"},
        EditCase{"LandscapeNotFromAPrinter",
                 [](std::string &s) { SetSetupOptions(s, 0x0004, 0x0002); }, ""},
        EditCase{"Scaled",
                 [](std::string &s) { PutU16(s, FindRecord(s, kSetup).DataOffset() + 2, 80); },
                 "页面设置"},
        EditCase{"FirstPageNumbered", [](std::string &s) { SetSetupOptions(s, 0x0080, 0); },
                 "页面设置"},
        EditCase{"NarrowLeftMargin",
                 [](std::string &s) {
                   const std::size_t at = FindRecord(s, 0x0026).DataOffset();
                   PutU32(s, at, 0);
                   PutU32(s, at + 4, 0x3FE00000); // 0.5 inch
                 },
                 "页面设置"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
