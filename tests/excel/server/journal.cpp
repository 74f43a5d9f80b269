#include "journal.h"

#include <algorithm>

#include "model.h"
#include "test_server_ids.h"

namespace trevallo::testserver {

std::string Utf8(const wchar_t *text, size_t length) {
  if (!text || length == 0) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Utf8(BSTR text) { return text ? Utf8(text, SysStringLen(text)) : std::string(); }

std::wstring Wide(const std::string &utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

BSTR NewBstr(const std::string &utf8) {
  const std::wstring w = Wide(utf8);
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

Journal &Journal::Instance() {
  static Journal journal;
  return journal;
}

void Journal::Clear() {
  lines_.clear();
  workbooks_.clear();
  failures_.clear();
  additions_.clear();
  reject_ = 0;
  rejected_ = 0;
  sheet_orders_.clear();
}

std::string Journal::Log() const {
  std::string text;
  for (const auto &line : lines_)
    text += line + "\n";
  return text;
}

std::optional<std::string> Journal::WorkbookDefinition(const std::string &path) const {
  const auto it = workbooks_.find(path);
  if (it == workbooks_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Journal::TakeFailure(const std::string &operation) {
  const auto it = failures_.find(operation);
  if (it == failures_.end()) return std::nullopt;
  std::string description = it->second;
  failures_.erase(it);
  return description;
}

const Journal::WorksheetAddition *Journal::PendingAddition(const std::string &operation) const {
  const auto it = additions_.find(operation);
  return it == additions_.end() ? nullptr : &it->second;
}

bool Journal::TakeRejection() {
  if (reject_ <= 0) return false;
  --reject_;
  ++rejected_;
  return true;
}

std::string Journal::SheetOrder(const std::string &path) const {
  for (World *world : worlds_) {
    for (WorkbookNode *workbook : world->workbooks) {
      if (workbook->path != path) continue;
      std::string order;
      for (SheetNode *sheet : workbook->sheets)
        order += (order.empty() ? "" : "|") + sheet->name;
      return order;
    }
  }
  const auto it = sheet_orders_.find(path);
  return it == sheet_orders_.end() ? std::string() : it->second;
}

void Journal::WorldCreated(World *world) { worlds_.push_back(world); }

void Journal::WorldDestroyed(World *world) {
  worlds_.erase(std::remove(worlds_.begin(), worlds_.end(), world), worlds_.end());
}

namespace {

LONG g_locks = 0;
std::vector<const void *> g_journals;
void (*g_last_unlock)() = nullptr;

class JournalObject final : public IDispatch {
public:
  JournalObject() {
    ServerLock();
    g_journals.push_back(static_cast<IDispatch *>(this));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *object = static_cast<IDispatch *>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      g_journals.erase(std::remove(g_journals.begin(), g_journals.end(),
                                   static_cast<const void *>(static_cast<IDispatch *>(this))),
                       g_journals.end());
      delete this;
      ServerUnlock();
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override {
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
    return DISP_E_UNKNOWNNAME; // reached by DISPID only
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *params,
                                   VARIANT *result, EXCEPINFO *, UINT *) override {
    Journal &journal = Journal::Instance();
    auto text = [&](UINT position) -> std::string {
      // Positional arguments arrive last first.
      if (!params || position >= params->cArgs) return {};
      const VARIANT &v = params->rgvarg[params->cArgs - 1 - position];
      return v.vt == VT_BSTR ? Utf8(v.bstrVal) : std::string();
    };
    auto give_int = [&](int value) {
      if (result) {
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = value;
      }
      return S_OK;
    };
    auto give_text = [&](const std::string &value) {
      if (result) {
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = NewBstr(value);
      }
      return S_OK;
    };
    switch (id) {
    case kDefineWorkbook: journal.DefineWorkbook(text(0), text(1)); return S_OK;
    case kLog: return give_text(journal.Log());
    case kFailNext: journal.FailNext(text(0), text(1)); return S_OK;
    case kAddWorksheetOnNext: journal.AddWorksheetOnNext(text(0), {text(1), text(2)}); return S_OK;
    case kRejectNext: {
      if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_I4)
        return DISP_E_TYPEMISMATCH;
      journal.RejectNext(params->rgvarg[0].lVal);
      return S_OK;
    }
    case kLiveWorlds: return give_int(journal.live_worlds());
    case kOutstandingReferences: return give_int(journal.outstanding_references);
    case kSheetOrder: return give_text(journal.SheetOrder(text(0)));
    case kClear: journal.Clear(); return S_OK;
    case kRejected: return give_int(journal.rejected());
    case kProcessId: return give_int(static_cast<int>(GetCurrentProcessId()));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

private:
  ~JournalObject() = default;
  ULONG references_ = 1;
};

} // namespace

IDispatch *NewJournalObject() { return new JournalObject(); }

bool IsJournalObject(const void *object) {
  return std::find(g_journals.begin(), g_journals.end(), object) != g_journals.end();
}

void ServerLock() { ++g_locks; }

void ServerUnlock() {
  if (--g_locks == 0 && g_last_unlock) g_last_unlock();
}

LONG ServerLocks() { return g_locks; }

void SetLastUnlockHandler(void (*handler)()) { g_last_unlock = handler; }

} // namespace trevallo::testserver
