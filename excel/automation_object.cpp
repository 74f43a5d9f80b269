#include "automation_object.h"

#include <chrono>
#include <thread>

#include "busy_message_filter.h"
#include "com_error.h"
#include "com_text.h"

namespace trevallo::com {

namespace {

bool IsBusy(HRESULT hr) { return hr == RPC_E_CALL_REJECTED || hr == RPC_E_SERVERCALL_RETRYLATER; }

// Calls `attempt` again while a busy Excel rejects it, until `timeout` has passed since the first
// try. The message filter does the same inside COM where COM supports it; this covers the
// rejections that reach the caller all the same.
template <class Attempt>
HRESULT RetryWhileBusy(std::chrono::milliseconds timeout, Attempt attempt) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const HRESULT hr = attempt();
    if (!IsBusy(hr) || std::chrono::steady_clock::now() - start >= timeout) return hr;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryDelayMs));
  }
}

std::wstring Wide(const char *ascii) {
  std::wstring w;
  for (const char *p = ascii; *p; ++p)
    w.push_back(static_cast<wchar_t>(*p));
  return w;
}

// An EXCEPINFO whose strings are freed however the call ends.
struct ExceptionInfo {
  EXCEPINFO info{};
  ~ExceptionInfo() { Clear(); }
  // Before each attempt: an earlier one may have filled it.
  void Clear() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    info = EXCEPINFO{};
  }
};

Variant Converted(const Variant &value, VARTYPE type, const std::string &operation) {
  Variant out;
  const HRESULT hr = VariantChangeTypeEx(out.Get(), const_cast<VARIANT *>(&value.Ref()),
                                         kLocaleEnglishUS, 0, type);
  if (FAILED(hr)) {
    throw AutomationError(operation, "返回值的类型不符（VARIANT 类型 " +
                                         std::to_string(value.Type()) + "，" + HresultHex(hr) +
                                         "）");
  }
  return out;
}

} // namespace

AutomationObject::AutomationObject(std::shared_ptr<ComSession> session, ComPtr<IDispatch> object,
                                   std::string kind)
    : session_(std::move(session)), object_(std::move(object)), kind_(std::move(kind)) {}

Variant AutomationObject::Get(const char *member, std::vector<Variant> arguments,
                              LCID locale) const {
  std::vector<NamedArgument> none;
  return Invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, arguments, none, locale, true);
}

AutomationObject AutomationObject::GetObject(const char *member, const char *kind,
                                             std::vector<Variant> arguments, LCID locale) const {
  Variant result = Get(member, std::move(arguments), locale);
  ComPtr<IDispatch> object;
  if (result.Type() == VT_DISPATCH) {
    object = ComPtr<IDispatch>::Share(result.Ref().pdispVal);
  } else if (result.Type() == VT_UNKNOWN && result.Ref().punkVal) {
    result.Ref().punkVal->QueryInterface(IID_IDispatch,
                                         reinterpret_cast<void **>(object.Receive()));
  }
  if (!object) {
    throw AutomationError(Operation(member), std::string("没有得到 ") + kind + " 对象");
  }
  return AutomationObject(session_, std::move(object), kind);
}

std::int32_t AutomationObject::GetInt(const char *member) const {
  return IntFromVariant(Get(member), Operation(member));
}

std::string AutomationObject::GetText(const char *member) const {
  return TextFromVariant(Get(member), Operation(member));
}

void AutomationObject::Put(const char *member, Variant value) const {
  std::vector<Variant> positional;
  positional.push_back(std::move(value));
  std::vector<NamedArgument> none;
  Invoke(member, DISPATCH_PROPERTYPUT, positional, none, kLocaleEnglishUS, false);
}

Variant AutomationObject::Call(const char *member, std::vector<Variant> positional,
                               std::vector<NamedArgument> named) const {
  return Invoke(member, DISPATCH_METHOD, positional, named, kLocaleEnglishUS, true);
}

std::vector<DISPID> AutomationObject::LookUp(const std::vector<std::string> &names, LCID locale,
                                             const std::string &operation) const {
  std::vector<std::wstring> wide;
  for (const auto &name : names)
    wide.push_back(Wide(name.c_str()));
  std::vector<LPOLESTR> pointers;
  for (auto &name : wide)
    pointers.push_back(name.data());
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  const HRESULT hr = RetryWhileBusy(session_->busy_timeout(), [&] {
    return object_->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                                  locale, ids.data());
  });
  if (FAILED(hr)) ThrowCallError(operation, hr);
  return ids;
}

Variant AutomationObject::Invoke(const char *member, WORD flags, std::vector<Variant> &positional,
                                 std::vector<NamedArgument> &named, LCID locale,
                                 bool wants_result) const {
  const std::string operation = Operation(member);
  const auto timeout = session_->busy_timeout();

  // The member first, then the names of the named arguments, in one lookup; reused from an
  // earlier object of the same kind when the run keeps them.
  MemberIdKey key{kind_, locale, {member}};
  for (const auto &argument : named)
    key.names.push_back(argument.name);
  MemberIdCache *cache = session_->member_ids();
  const std::vector<DISPID> *cached = cache ? cache->Find(key) : nullptr;
  std::vector<DISPID> ids = cached ? *cached : LookUp(key.names, locale, operation);
  const bool reused = cached != nullptr;
  if (cache && !reused) cache->Store(key, ids);

  Variant result;
  ExceptionInfo exception;
  UINT argument_error = static_cast<UINT>(-1);
  const auto invoke = [&] {
    // Named arguments come first in rgvarg, in the order of rgdispidNamedArgs; positional ones
    // follow, last argument first.
    std::vector<VARIANT> arguments;
    std::vector<DISPID> named_ids;
    for (size_t i = 0; i < named.size(); ++i) {
      arguments.push_back(named[i].value.Ref());
      named_ids.push_back(ids[i + 1]);
    }
    for (auto it = positional.rbegin(); it != positional.rend(); ++it)
      arguments.push_back(it->Ref());
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments.empty() ? nullptr : arguments.data();
    parameters.cArgs = static_cast<UINT>(arguments.size());
    if (flags == DISPATCH_PROPERTYPUT) {
      parameters.rgdispidNamedArgs = &put_id;
      parameters.cNamedArgs = 1;
    } else {
      parameters.rgdispidNamedArgs = named_ids.empty() ? nullptr : named_ids.data();
      parameters.cNamedArgs = static_cast<UINT>(named_ids.size());
    }
    return RetryWhileBusy(timeout, [&] {
      argument_error = static_cast<UINT>(-1);
      exception.Clear();
      return object_->Invoke(ids[0], IID_NULL, locale, flags, &parameters,
                             wants_result ? result.Receive() : nullptr, &exception.info,
                             &argument_error);
    });
  };
  HRESULT hr = invoke();
  if (hr == DISP_E_MEMBERNOTFOUND && reused) {
    // This object is of another type than the one the DISPIDs came from: its own lookup decides,
    // and a call that nothing was done for is made again only when that gives other DISPIDs.
    std::vector<DISPID> own = LookUp(key.names, locale, operation);
    cache->Store(key, own);
    if (own != ids) {
      ids = std::move(own);
      hr = invoke();
    }
  }
  if (hr == DISP_E_EXCEPTION) ThrowCallError(operation, hr, &exception.info);
  if (FAILED(hr)) {
    const bool names_argument = hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND;
    ThrowCallError(operation, hr, nullptr,
                   names_argument && argument_error != static_cast<UINT>(-1)
                       ? static_cast<long>(argument_error)
                       : -1);
  }
  return result;
}

std::int32_t IntFromVariant(const Variant &value, const std::string &operation) {
  return Converted(value, VT_I4, operation).Ref().lVal;
}

double DoubleFromVariant(const Variant &value, const std::string &operation) {
  return Converted(value, VT_R8, operation).Ref().dblVal;
}

std::string TextFromVariant(const Variant &value, const std::string &operation) {
  if (value.Type() == VT_BSTR) return Utf8FromBstr(value.Ref().bstrVal);
  return Utf8FromBstr(Converted(value, VT_BSTR, operation).Ref().bstrVal);
}

} // namespace trevallo::com
