#include "base/error.h"

#include <gtest/gtest.h>

namespace trevallo {
namespace {

TEST(Error, CarriesItsMessageStepPlaceAndCause) {
  try {
    throw FileError("无法读取文件 a.xlsx：损坏", "read", Place{"a.xlsx", "xl/workbook.xml", "", ""},
                    "损坏");
  } catch (const Error &e) {
    EXPECT_STREQ(e.what(), "无法读取文件 a.xlsx：损坏");
    EXPECT_EQ(e.step(), "read");
    EXPECT_EQ(e.place(), (Place{"a.xlsx", "xl/workbook.xml", "", ""}));
    EXPECT_EQ(e.cause(), "损坏");
  }
}

TEST(Error, EveryKindIsCaughtAsAStandardException) {
  // The catch sites that show what() of any failure keep working for every member.
  const auto caught = [](auto thrown) {
    try {
      throw thrown;
    } catch (const std::runtime_error &e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(caught(Error("m", "s", {}, "c")), "m");
  EXPECT_EQ(caught(FileError("f", "s", {}, "c")), "f");
  EXPECT_EQ(caught(InputError("i", "s", {}, "c")), "i");
}

} // namespace
} // namespace trevallo
