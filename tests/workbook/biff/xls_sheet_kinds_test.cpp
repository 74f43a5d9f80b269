// What a legacy worksheet holds that the result cannot take over is told, one line per kind with
// the worksheets it is on; what is carried over is not told. sheet_kinds.xls was written by
// Spreadsheet::WriteExcel (see tests/fixtures/xls/make_perl_fixtures.pl): hyperlinks, validation,
// an autofilter and a page setup on EX1, outline levels and conditional formats on EX2, all
// carried over, and on EX3 a validation rule whose formula is an array, a validation rule, a
// header and a link whose texts are longer than Excel takes, which are not. Each edit of its
// Workbook stream spoils one record of a kind.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "workbook/biff/xls_reader.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

// EX3's link, rule and header the result cannot hold, in the log's order of kinds.
constexpr const char *kLink = "工作表“EX3”中的超链接未能带到结果文件中";
constexpr const char *kRule = "工作表“EX3”中的数据有效性未能带到结果文件中";
constexpr const char *kHeader = "工作表“EX3”中的页面设置未能带到结果文件中";

std::vector<std::string> KindLines(const LegacyWorkbook &book) {
  std::vector<std::string> lines;
  for (const std::string &line : book.not_read) {
    if (line.find("未能带到结果文件中") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(XlsSheetKindsTest, OnlyWhatIsNotCarriedIsTold) {
  const LegacyWorkbook book = ReadXlsBytes(ReadXlsFixture("sheet_kinds.xls"), "sheet_kinds.xls");
  EXPECT_EQ(book.not_read, (std::vector<std::string>{kLink, kRule, kHeader}));
}

struct EditCase {
  const char *name;
  std::function<void(std::string &)> edit;
  std::vector<std::string> told;
  friend void PrintTo(const EditCase &c, std::ostream *out) { *out << c.name; }
};

class XlsSheetKindsEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(XlsSheetKindsEditTest, TheSpoiledKindIsToldOnce) {
  std::string stream = ReadXlsFixture("streams/sheet_kinds.Workbook.bin");
  GetParam().edit(stream);
  const LegacyWorkbook book = ReadXlsWorkbookStream(stream, "sheet_kinds.xls");
  EXPECT_EQ(KindLines(book), GetParam().told);
}

constexpr std::uint16_t kName = 0x0018;
constexpr std::uint16_t kAutofilter = 0x009E;
constexpr std::uint16_t kCondFmt = 0x01B0;
constexpr std::uint16_t kCf = 0x01B1;
constexpr std::uint16_t kDval = 0x01B2;
constexpr std::uint16_t kHlink = 0x01B8;
constexpr std::uint16_t kDv = 0x01BE;

// The built-in name _FilterDatabase (code 0x0D) made one of no meaning.
void ForgetFilterDatabase(std::string &stream) {
  for (const RecordAt &record : ListRecords(stream)) {
    const std::size_t code = record.DataOffset() + 15;
    if (record.type == kName && (GetU16(stream, record.DataOffset()) & 0x0020) &&
        static_cast<std::uint8_t>(stream[code]) == 0x0D) {
      PutU8(stream, code, 0x0C);
      return;
    }
  }
  ADD_FAILURE() << "no _FilterDatabase name";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, XlsSheetKindsEditTest,
    ::testing::Values(
        EditCase{"AsWritten", [](std::string &) {}, {kLink, kRule, kHeader}},
        EditCase{"HyperlinkOfAnotherMoniker",
                 [](std::string &s) { PutU8(s, FindRecord(s, kHlink).DataOffset() + 32, 0x01); },
                 {"工作表“EX1”、“EX3”中的超链接未能带到结果文件中", kRule, kHeader}},
        EditCase{
            "HyperlinkAddressPastItsRecord",
            [](std::string &s) { PutU32(s, FindRecord(s, kHlink).DataOffset() + 48, 0xFFFFFFF0u); },
            {"工作表“EX1”、“EX3”中的超链接未能带到结果文件中", kRule, kHeader}},
        EditCase{"ValidationTextPastItsRecord",
                 [](std::string &s) { PutU16(s, FindRecord(s, kDv).DataOffset() + 4, 0xFFFF); },
                 {kLink, "工作表“EX1”、“EX3”中的数据有效性未能带到结果文件中", kHeader}},
        EditCase{"ConditionOfAnUnknownKind",
                 [](std::string &s) { PutU8(s, FindRecord(s, kCf).DataOffset(), 3); },
                 {kLink, kRule, "工作表“EX2”中的条件格式未能带到结果文件中", kHeader}},
        EditCase{"ConditionalFormatShortOfARule",
                 [](std::string &s) { PutU16(s, FindRecord(s, kCondFmt).DataOffset(), 3); },
                 {kLink, kRule, "工作表“EX2”中的条件格式未能带到结果文件中", kHeader}},
        EditCase{"ConditionalFormatRangesPastItsRecord",
                 [](std::string &s) { PutU16(s, FindRecord(s, kCondFmt).DataOffset() + 12, 100); },
                 {kLink, kRule, "工作表“EX2”中的条件格式未能带到结果文件中", kHeader}},
        EditCase{"FilterOnAnErrorValue",
                 [](std::string &s) { PutU8(s, FindRecord(s, kAutofilter).DataOffset() + 4, 8); },
                 {kLink, kRule, "工作表“EX1”中的自动筛选未能带到结果文件中", kHeader}},
        // EX3's DVAL (the second) given the type of an Excel 2007 record that is not read.
        EditCase{"Excel2007Filter",
                 [](std::string &s) { PutU16(s, FindRecord(s, kDval, 1).offset, 0x087E); },
                 {kLink, kRule, "工作表“EX3”中的自动筛选未能带到结果文件中", kHeader}},
        EditCase{"Excel2007ConditionalFormat",
                 [](std::string &s) { PutU16(s, FindRecord(s, kDval, 1).offset, 0x087A); },
                 {kLink, kRule, "工作表“EX3”中的条件格式未能带到结果文件中", kHeader}},
        EditCase{"AutofilterWithoutItsRange",
                 ForgetFilterDatabase,
                 {kLink, kRule, "工作表“EX1”中的自动筛选未能带到结果文件中", kHeader}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace trevallo::workbook
