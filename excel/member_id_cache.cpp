#include "member_id_cache.h"

namespace trevallo::com {

const std::vector<DISPID> *MemberIdCache::Find(const MemberIdKey &key) const {
  const auto found = ids_.find(key);
  return found == ids_.end() ? nullptr : &found->second;
}

void MemberIdCache::Store(const MemberIdKey &key, std::vector<DISPID> ids) {
  ids_[key] = std::move(ids);
}

void MemberIdCache::Forget(const MemberIdKey &key) { ids_.erase(key); }

} // namespace trevallo::com
