// The window's tests run on one thread with OLE initialised, as the program's window thread is.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (FAILED(OleInitialize(nullptr))) return 3;
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
