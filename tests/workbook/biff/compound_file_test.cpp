/*
 * Checks the compound file reader from two sides: files it must read and files it must refuse.
 * Good input comes from fixtures compared with streams extracted beforehand, or from
 * WrapInCompoundFile, which builds a container around given content and reports where its sectors,
 * FAT entries and directory entries lie. The fault cases use those positions to overwrite single
 * fields of a well-formed container, then open it and read its stream. A case passes when a
 * FileFormatError carries the given file name and the expected fragment of the message. An absent
 * stream is no error but an empty optional.
 */
#include "workbook/biff/compound_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/case_names.h"
#include "workbook/model/errors.h"
#include "xls_test_files.h"

namespace trevallo::workbook {
namespace {

using namespace xls_testing;

// Each fixture's Workbook stream as python3-olefile read it (tests/fixtures/xls/streams/): regular
// sectors, more than one FAT sector (long_strings) and the mini stream (lo_date1904).
class CompoundFileFixtureTest : public ::testing::TestWithParam<const char *> {};

// The parameter is a base name that leads to both files: "cells" gives cells.xls for the reader
// and streams/cells.Workbook.bin for the expected bytes.
TEST_P(CompoundFileFixtureTest, ReadsTheWorkbookStreamAsAnotherReaderDoes) {
  const std::string name = GetParam();
  const std::string bytes = ReadXlsFixture(name + ".xls");
  const std::string expected = ReadXlsFixture("streams/" + name + ".Workbook.bin");
  const CompoundFile file(bytes, name);
  const auto stream = file.ReadRootStream("Workbook");
  ASSERT_TRUE(stream.has_value());
  // The sizes are compared first, so a wrong length shows as two numbers. The contents go through
  // EXPECT_TRUE, which keeps a mismatch from printing two binary streams.
  EXPECT_EQ(stream->size(), expected.size());
  EXPECT_TRUE(*stream == expected) << "the stream's bytes differ";
}

// The fixture name is also the suffix of the test's name, so it must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, CompoundFileFixtureTest,
                         ::testing::Values("cells", "long_strings", "lo_cells", "lo_date1904"),
                         [](const auto &info) { return std::string(info.param); });

TEST(CompoundFileTest, ListsTheRootStreamsAndFindsThemIgnoringCase) {
  const std::string bytes = ReadXlsFixture("lo_cells.xls");
  const CompoundFile file(bytes, "lo_cells.xls");
  auto names = file.RootStreamNames();
  // Sorted because the order of the listing is not part of what is tested. A '?' stands in the
  // listing where the stored name has a control character; the lookup further down needs the real
  // one, \x05.
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected{"?CompObj", "?DocumentSummaryInformation", "?Ole",
                                          "?SummaryInformation", "Workbook"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(file.ReadRootStream("WORKBOOK").has_value());
  // "Book" is the tail of "Workbook", so this also shows that a name must match as a whole.
  EXPECT_FALSE(file.ReadRootStream("Book").has_value());
  // A small stream of the mini stream: the property set starts with its byte-order mark.
  const auto summary = file.ReadRootStream("\x05SummaryInformation");
  ASSERT_TRUE(summary.has_value());
  ASSERT_GE(summary->size(), 2u);
  // The mark is the 16-bit value 0xFFFE, stored low byte first as FE FF.
  EXPECT_EQ(GetU16(*summary, 0), 0xFFFE);
}

// Version 3 files have 512-byte sectors, version 4 files 4096-byte ones; both need more than
// one FAT sector here.
class CompoundFileVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(CompoundFileVersionTest, ReadsBackAStreamOfManySectors) {
  // One FAT sector holds 128 entries in version 3 and covers 128 * 512 = 65536 bytes, so 70000
  // bytes need a second. In version 4 it holds 1024 entries and covers 4194304 bytes, hence
  // 5000000.
  std::string content(GetParam() == 4 ? 5000000 : 70000, '\0');
  // The pattern repeats every 251 bytes, which divides neither sector size, so neighbouring
  // sectors differ: in version 3 the first starts with 0 and the second with 512 * 7 % 251 = 70.
  // Sectors joined in the wrong order would show.
  for (std::size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>(i * 7 % 251);
  const WrappedFile wrapped = WrapInCompoundFile(content, u"Data", GetParam());
  // Guards the premise: with a single FAT sector the test would pass without following the table
  // from one sector to the next.
  ASSERT_GT(wrapped.fat_sectors, 1u);
  const CompoundFile file(wrapped.bytes, "data");
  const auto stream = file.ReadRootStream("data");
  ASSERT_TRUE(stream.has_value());
  EXPECT_TRUE(*stream == content);
}

INSTANTIATE_TEST_SUITE_P(Versions, CompoundFileVersionTest, ::testing::Values(3, 4),
                         [](const auto &info) { return "version_" + std::to_string(info.param); });

TEST(CompoundFileTest, ReadsAWorkbookInAVersion4Container) {
  const std::string stream = ReadXlsFixture("streams/cells.Workbook.bin");
  const WrappedFile wrapped = WrapInCompoundFile(stream, u"Workbook", 4);
  const CompoundFile file(wrapped.bytes, "v4.xls");
  const auto read = file.ReadRootStream("Workbook");
  ASSERT_TRUE(read.has_value());
  // Compares as many bytes as the original stream has. A shorter result fails, while extra bytes
  // at the end are accepted here.
  EXPECT_TRUE(read->substr(0, stream.size()) == stream);
}

// A fault written into a well-formed container, and a word of the message it must give.
struct ContainerFault {
  const char *name;
  // A plain function pointer, so the lambdas in the table can capture nothing and take every
  // position from the WrappedFile.
  void (*apply)(WrappedFile &);
  // Searched for as a substring, so it needs to be long enough to tell this fault from its
  // neighbours.
  const char *problem;
};

void Apply(const ContainerFault &fault, WrappedFile &file) { fault.apply(file); }

class CompoundFileFaultTest : public ::testing::TestWithParam<ContainerFault> {};

TEST_P(CompoundFileFaultTest, GivesAnErrorNamingTheFile) {
  // 9000 bytes fill 18 sectors of 512, enough to keep the stream out of the mini stream and to
  // give the chain faults below links to break.
  WrappedFile file = WrapInCompoundFile(std::string(9000, 'x'));
  Apply(GetParam(), file);
  try {
    // Opening and reading both stand inside the try, so a case passes whether its fault is found
    // by the constructor or when the stream is read.
    const CompoundFile container(file.bytes, "broken.xls");
    (void)container.ReadRootStream("Workbook");
    FAIL() << "no error for " << GetParam().name;
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), "broken.xls");
    EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
  }
}

// Bare offsets are places in the header: 28 byte order, 30 and 32 the sector shifts, 44 the number
// of FAT sectors, 76 the first FAT sector's number. Offsets added to DirectoryEntryOffset are
// fields of an entry: 64 name length, 66 type, 68 and 72 siblings, 76 child, 120 stream size.
// Entry 0 is the root and entry 1 the stream.
INSTANTIATE_TEST_SUITE_P(
    Faults, CompoundFileFaultTest,
    ::testing::Values(
        ContainerFault{"BadSignature", [](WrappedFile &f) { PutU8(f.bytes, 0, 0xD1); }, "签名"},
        ContainerFault{"BadByteOrder", [](WrappedFile &f) { PutU16(f.bytes, 28, 0xFEFF); },
                       "字节序"},
        ContainerFault{"BadSectorShift", [](WrappedFile &f) { PutU16(f.bytes, 30, 20); },
                       "扇区大小"},
        ContainerFault{"BadMiniSectorShift", [](WrappedFile &f) { PutU16(f.bytes, 32, 7); },
                       "小扇区"},
        ContainerFault{"TooManyFatSectors", [](WrappedFile &f) { PutU32(f.bytes, 44, 0x7FFFFFFF); },
                       "分配表"},
        ContainerFault{"FatSectorBeyondTheFile", [](WrappedFile &f) { PutU32(f.bytes, 76, 5000); },
                       "文件末尾"},
        ContainerFault{"DifatChainLoops",
                       [](WrappedFile &f) {
                         // More FAT sectors than the header and one DIFAT sector list, in a
                         // DIFAT sector that names itself as the next.
                         f = WrapInCompoundFile(std::string(130000, 'x'));
                         // The header lists 109 FAT sectors and one DIFAT sector 127 more, 236
                         // together, so 240 forces a step to a second DIFAT sector. The 130000
                         // bytes above take 254 sectors, so the file is large enough for a count
                         // of 240.
                         PutU32(f.bytes, 44, 240);
                         // Sector 0 exists, so these entries do not set off the error for a FAT
                         // sector beyond the file.
                         for (std::uint32_t i = 0; i < 109; ++i)
                           PutU32(f.bytes, 76 + 4 * i, 0);
                         // Offset 68 names the first DIFAT sector, here the stream's own first
                         // sector, and 72 their number: the 131 FAT sectors left after the header
                         // need two.
                         PutU32(f.bytes, 68, f.first_stream_sector);
                         PutU32(f.bytes, 72, 2);
                         const std::size_t at = f.SectorOffset(f.first_stream_sector);
                         for (std::size_t i = 0; i < 127; ++i)
                           PutU32(f.bytes, at + 4 * i, 0);
                         // The last word of a 512-byte DIFAT sector is the number of the next one.
                         PutU32(f.bytes, at + 4 * 127, f.first_stream_sector);
                       },
                       "DIFAT"},
        ContainerFault{"StreamChainLoops",
                       [](WrappedFile &f) {
                         // The fourth sector leads back to the first, so the chain runs 0, 1, 2,
                         // 3, 0 without an end. This counts on the wrapper placing the stream in
                         // consecutive sectors.
                         PutU32(f.bytes, f.FatEntryOffset(f.first_stream_sector + 3),
                                f.first_stream_sector);
                       },
                       "循环"},
        ContainerFault{"StreamChainLeavesTheTable",
                       [](WrappedFile &f) {
                         PutU32(f.bytes, f.FatEntryOffset(f.first_stream_sector + 1), 90000);
                       },
                       "不存在的扇区"},
        ContainerFault{"StreamChainEndsEarly",
                       [](WrappedFile &f) {
                         // 0xFFFFFFFE marks the end of a chain. Two sectors remain, 1024 bytes,
                         // while the directory still claims the full size.
                         PutU32(f.bytes, f.FatEntryOffset(f.first_stream_sector + 1), 0xFFFFFFFE);
                       },
                       "短于其大小"},
        ContainerFault{
            "StreamLargerThanTheFile",
            [](WrappedFile &f) { PutU32(f.bytes, f.DirectoryEntryOffset(1) + 120, 0x40000000); },
            "大小超过文件"},
        ContainerFault{"DirectoryChainLoops",
                       [](WrappedFile &f) {
                         // The expected fragment names the directory, since the shorter one of
                         // StreamChainLoops would match this message as well.
                         PutU32(f.bytes, f.FatEntryOffset(f.directory_sector), f.directory_sector);
                       },
                       "目录的扇区链有循环"},
        ContainerFault{"SiblingPointsAtItself",
                       [](WrappedFile &f) { PutU32(f.bytes, f.DirectoryEntryOffset(1) + 68, 1); },
                       "目录树有循环"},
        ContainerFault{"SiblingPointsAtTheRoot",
                       [](WrappedFile &f) { PutU32(f.bytes, f.DirectoryEntryOffset(1) + 72, 0); },
                       "目录树有循环"},
        ContainerFault{"ChildBeyondTheDirectory",
                       [](WrappedFile &f) { PutU32(f.bytes, f.DirectoryEntryOffset(0) + 76, 77); },
                       "不存在的目录项"},
        ContainerFault{"NoRootEntry",
                       [](WrappedFile &f) { PutU8(f.bytes, f.DirectoryEntryOffset(0) + 66, 1); },
                       "根项"},
        ContainerFault{"NameLengthTooLong",
                       [](WrappedFile &f) { PutU16(f.bytes, f.DirectoryEntryOffset(1) + 64, 90); },
                       "名称长度"},
        ContainerFault{"MiniStreamBeyondTheFile",
                       [](WrappedFile &f) {
                         // The stream now claims to be small, so it is looked up in a mini
                         // stream that does not exist.
                         PutU32(f.bytes, f.DirectoryEntryOffset(1) + 120, 100);
                       },
                       "超过分配表"},
        ContainerFault{"TruncatedHeader", [](WrappedFile &f) { f.bytes.resize(300); }, "截断"},
        ContainerFault{"TruncatedStream",
                       [](WrappedFile &f) { f.bytes.resize(f.bytes.size() - 1500); }, "截断"}),
    [](const ::testing::TestParamInfo<ContainerFault> &info) { return info.param.name; });

} // namespace
} // namespace trevallo::workbook
