// The DISPIDs of the members a run calls, looked up by name once per run and kind of object and
// reused for every later object of that kind.
//
// Excel's DISPIDs are fixed per object type, so a member's lookup on one chart holds for every
// chart. The key is the kind our own wrapper knows it holds ("Application", "Workbook", "Chart",
// "Axis" ...: the kind named where the object was fetched), with the locale of the lookup and the
// names asked for (the member, then its named arguments in order). The object's type information
// (IDispatch::GetTypeInfo, then ITypeInfo::GetTypeAttr) would name its type more exactly, but
// asking for it costs calls on every new object, across processes with Excel, which is what the
// cache is to save; and an automation server need not give type information at all. One kind may
// still hold more than one type: Sheets.Item gives a worksheet or a chart sheet. The caller
// therefore looks a member up again on the object itself when its Invoke with a reused DISPID
// answers DISP_E_MEMBERNOTFOUND.
//
// Used on the run's one apartment thread only, so it takes no lock.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace trevallo::com {

struct MemberIdKey {
  std::string kind;
  LCID locale = 0;
  std::vector<std::string> names; // the member, then the names of its named arguments

  friend bool operator<(const MemberIdKey &a, const MemberIdKey &b) {
    return std::tie(a.kind, a.locale, a.names) < std::tie(b.kind, b.locale, b.names);
  }
};

class MemberIdCache {
public:
  // The DISPIDs found for `key` (one per name, in its order), or null.
  const std::vector<DISPID> *Find(const MemberIdKey &key) const;
  void Store(const MemberIdKey &key, std::vector<DISPID> ids);
  void Forget(const MemberIdKey &key);
  size_t size() const { return ids_.size(); }

private:
  std::map<MemberIdKey, std::vector<DISPID>> ids_;
};

} // namespace trevallo::com
