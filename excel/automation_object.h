// One object of Excel's object model, reached late-bound through IDispatch. Every operation looks
// its member up by name (GetIDsOfNames), once per run and kind of object when the session keeps
// the DISPIDs (member_id_cache.h), and invokes it under the locale 1033; a call that a busy
// Excel rejects is retried until the session's busy timeout, and a failure becomes ExcelCallError
// naming "<kind>.<member>".
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com_ptr.h"
#include "com_session.h"
#include "engine/spreadsheet_automation.h"
#include "variant.h"

namespace trevallo::com {

struct NamedArgument {
  const char *name;
  Variant value;
};

class AutomationObject {
public:
  AutomationObject(std::shared_ptr<ComSession> session, ComPtr<IDispatch> object, std::string kind);

  // A property read, or a method that gives a value (DISPATCH_PROPERTYGET | DISPATCH_METHOD).
  Variant Get(const char *member, std::vector<Variant> arguments = {},
              LCID locale = kLocaleEnglishUS) const;
  // A member whose value is an object of kind `kind`; a missing object is an error.
  AutomationObject GetObject(const char *member, const char *kind,
                             std::vector<Variant> arguments = {},
                             LCID locale = kLocaleEnglishUS) const;
  std::int32_t GetInt(const char *member) const;
  std::string GetText(const char *member) const;

  // DISPATCH_PROPERTYPUT with the one named argument DISPID_PROPERTYPUT.
  void Put(const char *member, Variant value) const;

  // A method (DISPATCH_METHOD) with positional and named arguments; its value, if any.
  Variant Call(const char *member, std::vector<Variant> positional,
               std::vector<NamedArgument> named = {}) const;

  IDispatch *dispatch() const { return object_.Get(); }
  const std::string &kind() const { return kind_; }
  const std::shared_ptr<ComSession> &session() const { return session_; }
  std::string Operation(const char *member) const { return kind_ + "." + member; }

private:
  // GetIDsOfNames for `names` (the member, then named arguments); a failure is `operation`'s.
  std::vector<DISPID> LookUp(const std::vector<std::string> &names, LCID locale,
                             const std::string &operation) const;
  Variant Invoke(const char *member, WORD flags, std::vector<Variant> &positional,
                 std::vector<NamedArgument> &named, LCID locale, bool wants_result) const;

  // Declared first: COM stays initialised until the pointer is released.
  std::shared_ptr<ComSession> session_;
  ComPtr<IDispatch> object_;
  std::string kind_;
};

// Conversions of a result under the locale 1033; a result of another type is an error of
// `operation`.
std::int32_t IntFromVariant(const Variant &value, const std::string &operation);
double DoubleFromVariant(const Variant &value, const std::string &operation);
std::string TextFromVariant(const Variant &value, const std::string &operation);

} // namespace trevallo::com
