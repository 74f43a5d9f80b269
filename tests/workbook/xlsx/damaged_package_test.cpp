// Packages cut short or with flipped bytes anywhere: each opens, or fails with FileFormatError,
// and nothing else (no crash, no other exception; the sanitizer run watches the memory).
#include <gtest/gtest.h>

#include "tests/workbook/support/workbook_test_support.h"
#include "workbook/model/file_format_error.h"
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

TEST(DamagedPackage, CutsAndFlippedBytesNeverGoUnreported) {
  ScratchFolder folder;
  for (const char *fixture :
       {"xlsx/data3.xlsx", "xlsx/template.xltx", "xlsx/openpyxl_cells.xlsx"}) {
    const std::string good = ReadFileBytes(Fixture(fixture));
    ASSERT_FALSE(good.empty()) << fixture;
    int refused = 0;
    for (std::size_t cut = 0; cut < good.size(); cut += 61) {
      refused += !OpensOrRefuses(folder, good.substr(0, cut),
                                 std::string(fixture) + " cut at " + std::to_string(cut));
    }
    EXPECT_GT(refused, 0);
    for (std::size_t at = 0; at < good.size(); at += 37) {
      std::string flipped = good;
      flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
      OpensOrRefuses(folder, flipped, std::string(fixture) + " flipped at " + std::to_string(at));
    }
  }
}

} // namespace
} // namespace trevallo::workbook
