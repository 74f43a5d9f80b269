// Damaged workbooks: every fault gives FileFormatError naming the file, never a crash, a hang or
// a read out of bounds (run these under the sanitizers too).
#include <gtest/gtest.h>

#include <random>

#include "tests/support/case_names.h"
#include "workbook/biff/xls_reader.h"
#include "workbook/model/errors.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

// Record types, the first two bytes of a record. RecordAt::offset points at them, the length
// follows at offset + 2 and the data at offset + 4, which is DataOffset().
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kSst = 0x00FC,
                        kLabelSst = 0x00FD, kNumber = 0x0203, kFormula = 0x0006, kMulRk = 0x00BD,
                        kRk = 0x027E, kBoolErr = 0x0205, kXf = 0x00E0;

// Wraps the stream in a well-formed container, so that an error comes from the records and not
// from the sectors around them. Exceptions pass through to the caller.
LegacyWorkbook ReadStream(const std::string &stream) {
  return ReadXlsBytes(WrapInCompoundFile(stream).bytes, "broken.xls");
}

// Reads `bytes`; true when it gave FileFormatError, false when it read them. Any other exception
// fails the test.
bool Refused(const std::string &bytes) {
  try {
    ReadXlsBytes(bytes, "broken.xls");
    return false;
  } catch (const FileFormatError &e) {
    // A refusal counts only if it can be reported: it must carry the path passed in and a message
    // that is not empty.
    EXPECT_EQ(e.path(), "broken.xls");
    EXPECT_FALSE(e.problem().empty());
    return true;
  }
}

// Each part of the stream, the globals and every sheet, closes with its own EOF, so the search
// runs to the end and keeps the last. It gives 0 when there is none, which no real EOF can have
// because a BOF comes first.
std::size_t LastEofOffset(const std::string &stream) {
  std::size_t last = 0;
  for (const RecordAt &r : ListRecords(stream)) {
    if (r.type == kEof) last = r.offset;
  }
  return last;
}

const auto kByFixture = [](const ::testing::TestParamInfo<const char *> &info) {
  return std::string(info.param);
};

class XlsTruncationTest : public ::testing::TestWithParam<const char *> {};

TEST_P(XlsTruncationTest, EveryCutOfTheFileIsRefusedOrRead) {
  const std::string bytes = ReadXlsFixture(std::string(GetParam()) + ".xls");
  int refused = 0;
  // 97 shares no factor with the sector size, so the cuts fall at shifting places within the
  // sectors. The first cut leaves an empty file.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    const bool was_refused = Refused(bytes.substr(0, cut));
    refused += was_refused;
    // The header takes 512 bytes, so the six cuts from 0 to 485 leave it incomplete and must be
    // refused. A later cut may remove nothing the reader needs, so either outcome is accepted.
    if (cut < 512) {
      EXPECT_TRUE(was_refused) << "cut at " << cut;
    }
  }
  // Also fails for an empty fixture, where the loop makes no cut at all.
  EXPECT_GT(refused, 0);
}

// An encrypted fixture can stand here because no cut is required to be readable. The stream test
// below does require that of its last read.
INSTANTIATE_TEST_SUITE_P(Fixtures, XlsTruncationTest,
                         ::testing::Values("cells", "long_strings", "lo_cells", "lo_date1904",
                                           "date1904", "encrypted"),
                         kByFixture);

// Cuts inside the records of the Workbook stream, the container left whole: every cut before the
// last EOF loses data and must be refused.
class XlsStreamTruncationTest : public ::testing::TestWithParam<const char *> {};

TEST_P(XlsStreamTruncationTest, EveryCutOfTheStreamIsRefused) {
  const std::string stream = ReadXlsFixture("streams/" + std::string(GetParam()) + ".Workbook.bin");
  const std::size_t last_eof = LastEofOffset(stream);
  // With 0 the loop below would try just the empty stream and the test would prove next to
  // nothing.
  ASSERT_GT(last_eof, 0u);
  // A cut at last_eof itself would take away exactly the EOF record, so it still counts as a loss.
  for (std::size_t cut = 0; cut <= last_eof; cut += 97) {
    EXPECT_TRUE(Refused(WrapInCompoundFile(stream.substr(0, cut)).bytes)) << "cut at " << cut;
  }
  // An EOF record is its 4-byte header without data. Ending right behind it must be readable,
  // which shows that the refusals above come from the cuts and not from the wrapping.
  EXPECT_FALSE(Refused(WrapInCompoundFile(stream.substr(0, last_eof + 4)).bytes));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XlsStreamTruncationTest,
                         ::testing::Values("cells", "long_strings", "lo_cells", "lo_date1904"),
                         kByFixture);

// Flipped bytes anywhere in the container's header and directory, and in every record of the
// stream, and lengths and counts set to their largest values.
TEST(XlsDamageTest, FlippedBytesAreRefusedOrRead) {
  for (const char *name : {"cells.xls", "lo_cells.xls"}) {
    const std::string bytes = ReadXlsFixture(name);
    // Every byte of the 512-byte header is flipped, then every seventh byte, which keeps the
    // number of full reads down.
    for (std::size_t at = 0; at < bytes.size(); at += at < 512 ? 1 : 7) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
      // The result is dropped on purpose: a flipped byte may be harmless, so reading and refusing
      // are both right. Another exception would leave Refused and fail the test.
      Refused(damaged);
    }
  }
  // Now the stream is damaged before it is wrapped, so the container stays sound and the damage
  // reaches the record reader.
  for (const char *name : {"cells", "lo_cells"}) {
    const std::string stream = ReadXlsFixture(std::string("streams/") + name + ".Workbook.bin");
    for (std::size_t at = 0; at < stream.size(); ++at) {
      // 0xFF turns every bit, 0x01 shifts a value by one, as a length of 4 to 5, and 0x80 makes a
      // small byte large, as 0x04 to 0x84.
      for (unsigned char mask : {0xFF, 0x01, 0x80}) {
        std::string damaged = stream;
        damaged[at] = static_cast<char>(damaged[at] ^ mask);
        Refused(WrapInCompoundFile(damaged).bytes);
      }
    }
    // Steps by one byte and not by four, since fields start at any offset. The sum on the left
    // keeps the 4-byte write inside the stream without a subtraction that could wrap below zero.
    for (std::size_t at = 0; at + 4 <= stream.size(); ++at) {
      // The largest unsigned value, which is -1 when read as signed, the largest signed one, and
      // 65536, one more than 16 bits can hold.
      for (std::uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u}) {
        std::string damaged = stream;
        PutU32(damaged, at, value);
        Refused(WrapInCompoundFile(damaged).bytes);
      }
    }
  }
}

// Random damage of a few bytes at a time, the same on every run (a fixed seed): to the file, or to
// the Workbook stream inside a sound container. Any exception but FileFormatError fails.
TEST(XlsDamageTest, RandomDamageIsRefusedOrRead) {
  // The standard fixes the sequence of mt19937 but not the results of its distributions, so the
  // numbers are taken with % to be the same on every platform. Adding, removing or reordering a
  // draw changes all the damage after it.
  std::mt19937 random(20261231);
  int refused = 0;
  for (const char *name : {"cells", "lo_cells", "long_strings", "embedded_chart", "lo_date1904"}) {
    const std::string file = ReadXlsFixture(std::string(name) + ".xls");
    const std::string stream = ReadXlsFixture(std::string("streams/") + name + ".Workbook.bin");
    for (int round = 0; round < 600; ++round) {
      // Of the 600 rounds for a fixture, 200 damage the whole file and 400 the stream alone.
      const bool in_container = round % 3 == 0;
      std::string damaged = in_container ? file : stream;
      // One to eight bytes are written in a round. They may hit the same place or repeat the old
      // value, so some rounds change less.
      for (int k = 1 + static_cast<int>(random() % 8); k > 0; --k) {
        const std::size_t at = random() % damaged.size();
        // A random byte, 0xFF or 0x00, each with about the same chance: the two extremes turn up
        // far more often than by pure chance, as they make lengths and counts extreme.
        const unsigned char values[3] = {static_cast<unsigned char>(random()), 0xFF, 0x00};
        damaged[at] = static_cast<char>(values[random() % 3]);
      }
      refused += Refused(in_container ? damaged : WrapInCompoundFile(damaged).bytes);
    }
  }
  // If no round were refused, the damage would not be reaching the reader.
  EXPECT_GT(refused, 0);
}

// A fault written into a real Workbook stream, and a word of the message it must give.
struct StreamFault {
  const char *name;
  const char *fixture;
  // Edits the stream in place and may also shorten it. As a function pointer it takes lambdas
  // without captures only.
  void (*apply)(std::string &stream);
  const char *problem;
};

class XlsStreamFaultTest : public ::testing::TestWithParam<StreamFault> {};

TEST_P(XlsStreamFaultTest, GivesAnErrorSayingWhatIsWrong) {
  std::string stream =
      ReadXlsFixture("streams/" + std::string(GetParam().fixture) + ".Workbook.bin");
  // Reads the stream undamaged first. Otherwise a fixture that already fails could pass a case for
  // a reason other than its fault.
  ASSERT_NO_THROW(ReadStream(stream)) << "the fixture itself must be readable";
  GetParam().apply(stream);
  try {
    ReadStream(stream);
    FAIL() << "no error";
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "broken.xls");
    EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
  }
}

// Offsets count from the record's data. In a cell record the row is at 0, the column at 2 and the
// value at 6; in the SST the number of strings is at 4 and the first string's length at 8. The
// last argument of FindRecord counts from 0, so 1 means the second record of that type.
INSTANTIATE_TEST_SUITE_P(
    Faults, XlsStreamFaultTest,
    ::testing::Values(
        StreamFault{
            "SstCountBeyondItsData", "cells",
            [](std::string &s) { PutU32(s, FindRecord(s, kSst).DataOffset() + 4, 0x7FFFFFFF); },
            "超出其数据"},
        StreamFault{"SstStringLongerThanTheRecords", "cells",
                    [](std::string &s) { PutU16(s, FindRecord(s, kSst).DataOffset() + 8, 0xFFFF); },
                    "截断"},
        StreamFault{
            "SharedStringMissing", "cells",
            [](std::string &s) { PutU32(s, FindRecord(s, kLabelSst).DataOffset() + 6, 999999); },
            "不存在"},
        StreamFault{
            "ColumnBeyondTheSheet", "cells",
            [](std::string &s) { PutU16(s, FindRecord(s, kNumber).DataOffset() + 2, 20000); },
            "超出工作表范围"},
        StreamFault{
            "SheetBeyondTheStream", "cells",
            [](std::string &s) { PutU32(s, FindRecord(s, kBoundSheet).DataOffset(), 0x00FFFFFF); },
            "超出工作簿流"},
        StreamFault{"SheetsOverlap", "cells",
                    [](std::string &s) {
                      // A BOUNDSHEET record starts with the position of its sheet's BOF. Giving
                      // the second sheet the first one's position makes both claim the same
                      // records.
                      const std::uint32_t first =
                          GetU32(s, FindRecord(s, kBoundSheet).DataOffset());
                      PutU32(s, FindRecord(s, kBoundSheet, 1).DataOffset(), first);
                    },
                    "重叠"},
        StreamFault{"SheetPositionNotAtABof", "cells",
                    [](std::string &s) {
                      // The XF record's offset lies within the stream and at a real record header,
                      // so the one thing wrong is that the record there is not a BOF.
                      PutU32(s, FindRecord(s, kBoundSheet).DataOffset(),
                             static_cast<std::uint32_t>(FindRecord(s, kXf).offset));
                    },
                    "缺少 BOF"},
        StreamFault{"ChartSheetPositionNotAtABof", "cells",
                    [](std::string &s) {
                      PutU32(s, FindRecord(s, kBoundSheet, 4).DataOffset(),
                             static_cast<std::uint32_t>(FindRecord(s, kXf).offset));
                    },
                    "缺少 BOF"},
        StreamFault{"Biff5", "cells",
                    [](std::string &s) { PutU16(s, FindRecord(s, kBof).DataOffset(), 0x0500); },
                    "BIFF5"},
        StreamFault{"UnknownBiffVersion", "cells",
                    [](std::string &s) { PutU16(s, FindRecord(s, kBof).DataOffset(), 0x0700); },
                    "不支持的 BIFF 版本 0x0700"},
        StreamFault{"GlobalsNotFirst", "cells",
                    [](std::string &s) { PutU16(s, FindRecord(s, kBof).DataOffset() + 2, 0x0010); },
                    "全局数据"},
        StreamFault{"FilePass", "cells",
                    [](std::string &s) { PutU16(s, ListRecords(s).at(1).offset, 0x002F); },
                    "文件已加密"},
        StreamFault{"MulRkColumnsDoNotMatch", "lo_cells",
                    [](std::string &s) {
                      const RecordAt r = FindRecord(s, kMulRk);
                      // A MULRK record ends with its last column, which must agree with the number
                      // of 6-byte entries its length allows. With a length of 18 there are two, so
                      // columns 1 to 2 fit, while a last column of 7 does not.
                      const std::size_t last = r.DataOffset() + r.length - 2;
                      PutU16(s, last, GetU16(s, last) + 5);
                    },
                    "列范围"},
        StreamFault{"BoolErrUnknownError", "cells",
                    [](std::string &s) {
                      const RecordAt r = FindRecord(s, kNumber);
                      // NUMBER and BOOLERR begin with the same row, column and format, so a new
                      // type is enough. The byte at 6 then becomes the value and the one at 7, set
                      // to 1 below, says that it is an error code.
                      PutU16(s, r.offset, kBoolErr);
                      PutU8(s, r.DataOffset() + 6, 0x99);
                      PutU8(s, r.DataOffset() + 7, 1);
                    },
                    "错误值代码"},
        StreamFault{
            "FormulaUnknownResultType", "cells",
            [](std::string &s) { PutU8(s, FindRecord(s, kFormula, 1).DataOffset() + 6, 9); },
            "结果类型"},
        StreamFault{"NumberRecordTooShort", "cells",
                    [](std::string &s) {
                      // Shortened by 8 bytes, the rest becoming an empty record of type 0.
                      const RecordAt r = FindRecord(s, kNumber);
                      // The 14 data bytes are divided into 6 that stay, 4 for the new header and 4
                      // as its data. The next record thus starts where it did, and the short
                      // NUMBER is the fault that gets reported.
                      PutU16(s, r.offset + 2, 6);
                      PutU16(s, r.DataOffset() + 6, 0);
                      PutU16(s, r.DataOffset() + 8, 4);
                    },
                    "长度不足"},
        StreamFault{"RecordLongerThanTheStream", "cells",
                    [](std::string &s) { PutU16(s, LastEofOffset(s) + 2, 0xFFFF); },
                    "超出工作簿流"},
        StreamFault{"MissingLastEof", "cells", [](std::string &s) { s.resize(LastEofOffset(s)); },
                    "意外结束"}),
    [](const ::testing::TestParamInfo<StreamFault> &info) { return info.param.name; });

// The second NUMBER record of cells.xls is B2 (100.5, General), rewritten in place as another
// record type of no greater length.
std::string WithB2As(std::uint16_t type, void (*fill)(std::string &, std::size_t data)) {
  // Read afresh on each call, so one case's edit does not reach the next.
  std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  const RecordAt r = FindRecord(stream, kNumber, 1);
  EXPECT_EQ(GetU16(stream, r.DataOffset()), 1);     // row 2
  EXPECT_EQ(GetU16(stream, r.DataOffset() + 2), 1); // column B
  // The length stays that of a NUMBER, 14 bytes, and so do row, column and format. Callers fill in
  // the value from data + 6 on.
  PutU16(stream, r.offset, type);
  fill(stream, r.DataOffset());
  return stream;
}

// Row and column count from 0, so 1 and 1 are B2. The reference points into the book, which must
// outlive it. A missing cell throws and so fails the test.
const Cell &B2(const LegacyWorkbook &book) {
  for (const Cell &cell : book.sheets.at(0).cells) {
    if (cell.row == 1 && cell.column == 1) return cell;
  }
  throw std::runtime_error("no B2");
}

// In an RK value bit 0 means divided by 100 and bit 1 means a signed integer in the upper 30 bits;
// without bit 1 those bits are the top of a double. So (12345 << 2) | 3 gives 12345 / 100 =
// 123.45, and 0x3FF80000 is the upper half of 1.5.
struct RkCase {
  std::uint32_t rk;
  double value;
};

class XlsRkTest : public ::testing::TestWithParam<RkCase> {};

TEST_P(XlsRkTest, DecodesTheNumber) {
  // Static because WithB2As takes a function pointer: its lambda cannot capture, but it can name a
  // static variable. The value is assigned on a line of its own, as an initializer would run for
  // the first case only.
  static std::uint32_t rk;
  rk = GetParam().rk;
  const LegacyWorkbook book =
      ReadStream(WithB2As(kRk, [](std::string &s, std::size_t data) { PutU32(s, data + 6, rk); }));
  EXPECT_EQ(B2(book).value, CellValue(GetParam().value)) << std::hex << GetParam().rk;
}

// Negative integers are multiplied by 4 instead of shifted: -3 * 4 is 0xFFFFFFF4, and with bit 1
// set 0xFFFFFFF6. The last two cases are the limits of a signed 30-bit integer, 2^29 - 1 and
// -2^29.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XlsRkTest,
    ::testing::Values(RkCase{(5u << 2) | 2, 5},                              // integer
                      RkCase{static_cast<std::uint32_t>(-3 * 4) | 2, -3},    // negative
                      RkCase{(12345u << 2) | 3, 123.45},                     // integer/100
                      RkCase{static_cast<std::uint32_t>(-1 * 4) | 3, -0.01}, // negative/100
                      RkCase{0x3FF80000u, 1.5},                              // double
                      RkCase{0x3FF80000u | 1, 0.015},                        // double/100
                      RkCase{0xC0240000u, -10},                              // negative
                      RkCase{(0x1FFFFFFFu << 2) | 2, 536870911},             // largest
                      RkCase{0x80000000u | 2, -536870912}),
    [](const auto &info) { return trevallo::testing::CaseName(info.param.value); }); // smallest

struct BoolErrCase {
  std::uint8_t value;
  // Decides how value is read: 0 makes it a logical, 1 an error code.
  std::uint8_t is_error;
  CellValue expected;
};

class XlsBoolErrTest : public ::testing::TestWithParam<BoolErrCase> {};

TEST_P(XlsBoolErrTest, ReadsTheLogicalOrErrorValue) {
  // Static and assigned separately for the same reason as rk above: the lambda cannot capture it.
  static BoolErrCase c;
  c = GetParam();
  const LegacyWorkbook book = ReadStream(WithB2As(kBoolErr, [](std::string &s, std::size_t data) {
    PutU8(s, data + 6, c.value);
    PutU8(s, data + 7, c.is_error);
  }));
  EXPECT_EQ(B2(book).value, c.expected);
  EXPECT_FALSE(B2(book).is_date);
}

INSTANTIATE_TEST_SUITE_P(
    Values, XlsBoolErrTest,
    ::testing::Values(BoolErrCase{1, 0, true}, BoolErrCase{0, 0, false},
                      BoolErrCase{0x00, 1, CellError::Null}, BoolErrCase{0x07, 1, CellError::Div0},
                      BoolErrCase{0x0F, 1, CellError::Value}, BoolErrCase{0x17, 1, CellError::Ref},
                      BoolErrCase{0x1D, 1, CellError::Name}, BoolErrCase{0x24, 1, CellError::Num},
                      BoolErrCase{0x2A, 1, CellError::NA}),
    [](const auto &info) {
      // The prefix keeps the names apart, since value 0 occurs both as FALSE and as an error.
      // to_string prints the byte as a decimal number, so 0x0F becomes error_15.
      return (info.param.is_error ? "error_" : "logical_") + std::to_string(info.param.value);
    });

// Many cells naming one long shared string would copy it once per cell: the reader stops at its
// limit of cell text instead of taking memory without bound.
TEST(XlsDamageTest, ManyCellsOfOneLongStringHitTheTextLimit) {
  std::string stream = ReadXlsFixture("streams/long_strings.Workbook.bin");
  // B2 holds the 6000-character Chinese string (18000 bytes of UTF-8).
  RecordAt b2;
  // Row 1 and column 1, counted from 0. The loop's one exit of its own is this match, so the
  // fixture must keep a shared string in B2.
  for (int i = 0;; ++i) {
    b2 = FindRecord(stream, kLabelSst, i);
    if (GetU16(stream, b2.DataOffset()) == 1 && GetU16(stream, b2.DataOffset() + 2) == 1) break;
  }
  const std::string record = stream.substr(b2.offset, 4 + b2.length);
  // 268435456 / 18000 is 14913, and 10 more give 14923 copies, whose text just passes 256 MiB. The
  // records add little to the stream, since each holds just the string's index.
  const std::size_t copies = (std::size_t{256} << 20) / 18000 + 10;
  std::string more;
  for (std::size_t i = 0; i < copies; ++i) {
    std::string copy = record;
    // In the copy, offsets 4 and 6 are row and column, behind the 4-byte header. Rows run from
    // 3000 to at most 62999, within 16 bits, before the column would move on, so no two copies
    // share a cell.
    PutU16(copy, 4, static_cast<std::uint16_t>(3000 + i % 60000)); // rows of their own
    PutU16(copy, 6, static_cast<std::uint16_t>(2 + i / 60000));
    more += copy;
  }
  // Placed before the last EOF, the copies belong to the last sheet. The sheets all start earlier,
  // so the positions in their BOUNDSHEET records stay right.
  stream.insert(LastEofOffset(stream), more);
  try {
    ReadStream(stream);
    FAIL() << "no limit";
  } catch (const FileFormatError &e) {
    EXPECT_NE(e.problem().find("上限"), std::string::npos) << e.problem();
  }
}

} // namespace
} // namespace trevallo::workbook
