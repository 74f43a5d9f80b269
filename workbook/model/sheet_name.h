// Sheet names as Excel allows them: 1 to 31 characters, none of : \ / ? * [ ], no apostrophe at
// either end, unique in the workbook ignoring letter case.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace trevallo::workbook {

inline constexpr std::size_t kMaxSheetNameLength = 31; // UTF-16 code units, as Excel counts

// Why `name` cannot name a sheet (Chinese, for the user), or nullopt when it can. Uniqueness is
// the workbook's to check.
std::optional<std::string> SheetNameProblem(const std::string &name);

// Whether two names are the same sheet name: equal after case folding (ASCII, Latin-1, Greek and
// Cyrillic letters; other scripts compare as they are).
bool SameSheetName(const std::string &a, const std::string &b);

// The form a name is compared in: SameSheetName(a, b) exactly when SheetNameKey(a) ==
// SheetNameKey(b), so that names can be looked up by hashing their keys.
std::string SheetNameKey(const std::string &name);

// The name a copied sheet gets: `name` itself when free, else "name (2)", "name (3)", … with the
// base shortened so the whole stays within 31 characters.
std::string CopiedSheetName(const std::string &name,
                            const std::function<bool(const std::string &)> &taken);

} // namespace trevallo::workbook
