// Packages cut short or with flipped bytes: a cut package is refused, a changed byte in a part the
// reader takes is refused, and any damage either opens or fails with FileFormatError, nothing
// else (no crash, no other exception; the sanitizer run watches the memory).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/errors.h"
#include "workbook/open/open_workbook.h"

namespace trevallo::workbook {
namespace {

using namespace core_testing;

// Opens `bytes` as a file; returns whether it opened. Any exception but FileFormatError fails.
bool OpensOrRefuses(const ScratchFolder &folder, const std::string &bytes,
                    const std::string &what) {
  const std::string path = folder.Path("damaged.xlsx");
  WriteFileBytes(path, bytes);
  try {
    OpenWorkbookFile(path);
    return true;
  } catch (const FileFormatError &e) {
    EXPECT_EQ(e.path(), path) << what;
    return false;
  } catch (const std::exception &e) {
    ADD_FAILURE() << what << ": " << typeid(e).name() << ": " << e.what();
    return false;
  }
}

// The parts every read of a package takes in full: a byte changed in their stored data must be
// caught (by inflating or by the CRC), never read as other content.
std::vector<std::string> PartsAlwaysRead(const std::string &zip_path) {
  std::vector<std::string> parts;
  for (const std::string &name : EntryNames(zip_path)) {
    if (name == "[Content_Types].xml" || name == "xl/workbook.xml" ||
        name.rfind("xl/worksheets/sheet", 0) == 0) {
      parts.push_back(name);
    }
  }
  return parts;
}

const char *const kPackages[] = {"xlsx/data3.xlsx", "xlsx/template.xltx",
                                 "xlsx/openpyxl_cells.xlsx"};

TEST(DamagedPackage, EveryCutIsRefused) {
  ScratchFolder folder;
  for (const char *fixture : kPackages) {
    const std::string good = ReadFileBytes(Fixture(fixture));
    ASSERT_FALSE(good.empty()) << fixture;
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 1; cut < good.size(); cut += 61)
      cuts.push_back(cut);
    cuts.push_back(good.size() - 1); // only the end of the central directory missing
    for (const std::size_t cut : cuts) {
      const std::string what = std::string(fixture) + " cut at " + std::to_string(cut);
      EXPECT_FALSE(OpensOrRefuses(folder, good.substr(0, cut), what)) << what << " was read";
    }
  }
}

TEST(DamagedPackage, FlippedBytesAreRefusedOrHarmless) {
  ScratchFolder folder;
  for (const char *fixture : kPackages) {
    const std::string good = ReadFileBytes(Fixture(fixture));
    ASSERT_FALSE(good.empty()) << fixture;
    // Anywhere in the file: the package opens or is refused, nothing else.
    for (std::size_t at = 0; at < good.size(); at += 37) {
      std::string flipped = good;
      flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
      OpensOrRefuses(folder, flipped, std::string(fixture) + " flipped at " + std::to_string(at));
    }
    // Inside the stored data of a part that is always read: refused. The last byte is left out,
    // as it may hold only the padding bits after the end of the deflate stream.
    const std::vector<std::string> parts = PartsAlwaysRead(Fixture(fixture));
    ASSERT_GE(parts.size(), 3u) << fixture;
    for (const std::string &part : parts) {
      const auto entry = ReadRawEntry(Fixture(fixture), part);
      ASSERT_TRUE(entry && entry->compressed.size() > 1) << fixture << " " << part;
      const std::size_t begin = good.find(entry->compressed);
      ASSERT_NE(begin, std::string::npos) << fixture << " " << part;
      const std::size_t end = begin + entry->compressed.size() - 1;
      const std::size_t step = std::max<std::size_t>(1, (end - begin) / 16);
      for (std::size_t at = begin; at < end; at += step) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        const std::string what =
            std::string(fixture) + " " + part + " flipped at " + std::to_string(at);
        EXPECT_FALSE(OpensOrRefuses(folder, flipped, what)) << what << " was read";
      }
    }
  }
}

} // namespace
} // namespace trevallo::workbook
