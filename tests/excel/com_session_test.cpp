// The COM session of a run: its busy filter on the thread while it lives, the thread's own filter
// back afterwards.
#include <gtest/gtest.h>

#include "excel/busy_message_filter.h"
#include "excel/com_session.h"

namespace trevallo::com {
namespace {

IMessageFilter *TakeFilter() {
  IMessageFilter *current = nullptr;
  CoRegisterMessageFilter(nullptr, &current);
  return current;
}

TEST(ComSession, InstallsTheBusyFilterAndGivesTheThreadsOwnBack) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  // The thread's own filter gives up at once.
  auto *own = new BusyMessageFilter(0);
  ASSERT_EQ(CoRegisterMessageFilter(own, nullptr), S_OK);
  {
    ComSession session(std::chrono::milliseconds(1000), true);
    IMessageFilter *during = TakeFilter();
    ASSERT_NE(during, nullptr);
    EXPECT_NE(during, static_cast<IMessageFilter *>(own));
    EXPECT_EQ(during->RetryRejectedCall(nullptr, 500, SERVERCALL_RETRYLATER), kBusyRetryDelayMs);
    CoRegisterMessageFilter(during, nullptr);
    during->Release();
  }
  IMessageFilter *after = TakeFilter();
  EXPECT_EQ(after, static_cast<IMessageFilter *>(own));
  if (after) after->Release();
  own->Release();
  CoUninitialize();
}

} // namespace
} // namespace trevallo::com
