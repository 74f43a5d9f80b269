#include "com_session.h"

#include "busy_message_filter.h"
#include "com_error.h"

namespace trevallo::com {

ComSession::ComSession(std::chrono::milliseconds busy_timeout, bool keep_member_ids)
    : busy_timeout_(busy_timeout), keep_member_ids_(keep_member_ids) {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) ThrowCallError("CoInitializeEx", hr);

  const auto timeout_ms = static_cast<DWORD>(busy_timeout.count());
  auto filter = ComPtr<IMessageFilter>::Adopt(new BusyMessageFilter(timeout_ms));
  const HRESULT registered = CoRegisterMessageFilter(filter.Get(), previous_filter_.Receive());
  if (FAILED(registered)) {
    CoUninitialize();
    ThrowCallError("CoRegisterMessageFilter", registered);
  }
  filter_installed_ = true;
}

ComSession::~ComSession() {
  if (filter_installed_) {
    ComPtr<IMessageFilter> ours;
    CoRegisterMessageFilter(previous_filter_.Get(), ours.Receive());
  }
  previous_filter_.Reset();
  CoUninitialize();
}

} // namespace trevallo::com
