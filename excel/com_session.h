// COM on the thread that drives one Excel: initialised apartment-threaded, with the busy message
// filter installed, for as long as any object of the run holds the session. The session also
// keeps the run's member DISPIDs, when asked to.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <chrono>

#include "com_ptr.h"
#include "member_id_cache.h"

namespace trevallo::com {

class ComSession {
public:
  ComSession(std::chrono::milliseconds busy_timeout, bool keep_member_ids);
  ComSession(const ComSession &) = delete;
  ComSession &operator=(const ComSession &) = delete;
  ~ComSession();

  std::chrono::milliseconds busy_timeout() const { return busy_timeout_; }
  // The run's DISPIDs, or null when every call looks its member up.
  MemberIdCache *member_ids() { return keep_member_ids_ ? &member_ids_ : nullptr; }

private:
  std::chrono::milliseconds busy_timeout_;
  bool keep_member_ids_;
  MemberIdCache member_ids_;
  ComPtr<IMessageFilter> previous_filter_;
  bool filter_installed_ = false;
};

} // namespace trevallo::com
