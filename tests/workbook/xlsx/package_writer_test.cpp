// The parts a package writer is given, deflated side by side: each is stored deflated, with the
// checksum and size of its data, and reads back as it was given, in a new package and in one
// edited from another (a part replaced, the others carried over as they were stored).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/opc/package_writer.h"
#include "workbook/opc/zip_reader.h"

namespace trevallo::workbook {
namespace {

using namespace core_testing;

// The zip format's CRC-32, bit by bit: an oracle apart from both deflaters.
std::uint32_t Crc32(const std::string &data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Parts of many sizes, the empty one and one byte among them, each unlike the others.
std::vector<std::string> PartData() {
  std::vector<std::string> parts{"", "x"};
  for (int i = 0; i < 120; ++i) {
    std::string xml = "<part n=\"" + std::to_string(i) + "\">";
    for (int k = 0; k < (i % 7) * (i % 7) * 300; ++k)
      xml += "<v>" + std::to_string(k * i) + "</v>";
    parts.push_back(xml + "</part>");
  }
  return parts;
}

void ExpectStoredAsGiven(const std::string &path, const std::vector<std::string> &parts) {
  ZipReader reader(path);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string name = "xl/part" + std::to_string(i) + ".xml";
    SCOPED_TRACE(name);
    const std::optional<RawEntry> raw = ReadRawEntry(path, name);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->compression, 8u); // deflated
    EXPECT_EQ(raw->crc, Crc32(parts[i]));
    EXPECT_EQ(raw->data, parts[i]);
    EXPECT_EQ(reader.Read(name), parts[i]); // through libzip's check of size and checksum
  }
}

TEST(PackageWriter, PartsAreStoredDeflatedAsGiven) {
  ScratchFolder folder;
  const std::vector<std::string> parts = PartData();
  const std::string path = folder.Path("new.xlsx");
  {
    PackageWriter package(path);
    for (std::size_t i = 0; i < parts.size(); ++i)
      package.Put("xl/part" + std::to_string(i) + ".xml", parts[i]);
    package.Commit();
  }
  ExpectStoredAsGiven(path, parts);

  // Edited: one part replaced, one added; the others carried over exactly as they were stored.
  const std::string edited = folder.Path("edited.xlsx");
  std::vector<std::string> changed = parts;
  changed[5] = "<replaced/>";
  changed.push_back("<added/>");
  {
    PackageWriter package(edited, ReadFileBytes(path));
    package.Put("xl/part5.xml", changed[5]);
    package.Put("xl/part" + std::to_string(parts.size()) + ".xml", changed.back());
    package.Commit();
  }
  ExpectStoredAsGiven(edited, changed);
  EXPECT_EQ(ReadRawEntry(edited, "xl/part9.xml")->compressed,
            ReadRawEntry(path, "xl/part9.xml")->compressed);
}

} // namespace
} // namespace trevallo::workbook
