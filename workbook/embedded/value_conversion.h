// Values handed to the application read as OLE Automation and Excel read them: the number a
// property of type Double receives, the boolean a Boolean property receives, the text of a name.
#pragma once

#include <optional>
#include <string>

#include "engine/spreadsheet_automation.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

// Empty is 0 and true is -1 (VT_EMPTY and VARIANT_TRUE); a text is read as a typed entry, so a
// date gives its serial in `dates`. nullopt for a text that is neither, and for NaN or infinity.
std::optional<double> NumberFromValue(const Value &value, DateSystem dates);

// Empty is false, a number is true unless 0, a text "True"/"False" (any case) or a number.
std::optional<bool> FlagFromValue(const Value &value);

// A number in general form ("5.17"), a boolean as Excel shows it ("TRUE"), empty as "".
std::string TextFromValue(const Value &value);

} // namespace trevallo::workbook
