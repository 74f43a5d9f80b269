#include "workbook/biff/record_text.h"

#include <gtest/gtest.h>

#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

using Bytes = std::vector<int>;

// A record's data followed by its CONTINUE records' data.
struct TextCase {
  const char *name;
  std::vector<Bytes> segments;
  std::vector<std::string> expected; // the texts read one after another; empty: refused
  bool rich = false;                 // SST entries rather than plain strings
};

class BiffTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BiffTextTest, ReadsTheTextsAcrossRecords) {
  const TextCase &c = GetParam();
  std::vector<std::string> storage;
  for (const Bytes &segment : c.segments) {
    std::string bytes;
    for (int b : segment)
      bytes += static_cast<char>(b);
    storage.push_back(bytes);
  }
  std::vector<std::string_view> views(storage.begin(), storage.end());
  const std::string path = "t.xls";
  BiffContinuedReader reader(views, path, "SST");
  auto read = [&] { return c.rich ? reader.RichExtendedString() : reader.UnicodeString(2); };
  if (c.expected.empty()) {
    try {
      read();
      FAIL() << "no error";
    } catch (const FileFormatError &e) {
      EXPECT_EQ(e.path(), "t.xls");
      EXPECT_NE(e.problem().find("SST"), std::string::npos) << e.problem();
    }
    return;
  }
  for (const std::string &text : c.expected)
    EXPECT_EQ(read(), text);
  EXPECT_TRUE(reader.AtEnd()) << reader.RemainingBytes() << " bytes left";
}

INSTANTIATE_TEST_SUITE_P(
    Strings, BiffTextTest,
    ::testing::Values(
        TextCase{"EightBit", {{3, 0, 0, 'a', 'b', 'c'}}, {"abc"}},
        TextCase{"EightBitIsLatin1", {{2, 0, 0, 0xE9, 0xFC}}, {"éü"}},
        TextCase{"SixteenBit", {{2, 0, 1, 0x2D, 0x4E, 0x87, 0x65}}, {"中文"}},
        TextCase{
            "EightBitThenSixteenBit", {{4, 0, 0, 'a', 'b'}, {1, 'c', 0, 0x2D, 0x4E}}, {"abc中"}},
        TextCase{"SixteenBitThenEightBit", {{3, 0, 1, 0x2D, 0x4E}, {0, 'x', 'y'}}, {"中xy"}},
        TextCase{
            "CharactersAllInTheContinuation", {{2, 0, 0}, {1, 0x2D, 0x4E, 0x87, 0x65}}, {"中文"}},
        TextCase{"CountAtTheStartOfTheContinuation", {{1, 0, 0, 'a'}, {1, 0, 0, 'b'}}, {"a", "b"}},
        TextCase{"SurrogatePairAcrossRecords",
                 {{2, 0, 1, 0x3D, 0xD8}, {1, 0x00, 0xDE}},
                 {"\xF0\x9F\x98\x80"}},
        TextCase{"UnpairedSurrogate", {{1, 0, 1, 0x3D, 0xD8}}, {"\xEF\xBF\xBD"}},
        TextCase{"Empty", {{0, 0, 0}}, {""}}, TextCase{"Truncated", {{5, 0, 0, 'a', 'b'}}, {}},
        TextCase{"SixteenBitCharacterCut", {{2, 0, 1, 0x2D}, {1, 0x4E, 0x87, 0x65}}, {}},
        TextCase{"EmptyContinuation", {{2, 0, 0, 'a'}, {}}, {}}, TextCase{"CountCut", {{1}}, {}}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    SharedStrings, BiffTextTest,
    ::testing::Values(
        // Formatting runs (4 bytes each) and phonetic data follow the characters and are skipped;
        // they run on into the next record with no flags byte.
        TextCase{"RunsAndPhoneticData",
                 {{2, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'h', 'i', 0, 0, 1, 0, 7, 8, 9, 1, 0, 0, 'z'}},
                 {"hi", "z"},
                 true},
        TextCase{"RunsAcrossRecords",
                 {{2, 0, 0x08, 2, 0, 'h', 'i', 0, 0, 1}, {0, 2, 0, 3, 0, 1, 0, 0, 'z'}},
                 {"hi", "z"},
                 true},
        TextCase{"SixteenBitWithRuns", {{1, 0, 0x09, 1, 0, 0x2D, 0x4E, 0, 0, 0, 0}}, {"中"}, true},
        TextCase{"PhoneticDataBeyondTheRecords", {{1, 0, 0x04, 0xFF, 0xFF, 0, 0, 'a'}}, {}, true}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return info.param.name; });

} // namespace
} // namespace trevallo::workbook
