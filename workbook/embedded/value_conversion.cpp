#include "workbook/embedded/value_conversion.h"

#include <cmath>

#include "engine/axis_scale.h"
#include "workbook/model/typed_entry.h"
#include "workbook/text/ascii_case.h"

namespace trevallo::workbook {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

} // namespace

std::optional<double> NumberFromValue(const Value &value, DateSystem dates) {
  if (value.IsEmpty()) return 0.0;
  if (value.IsBool()) return value.AsBool() ? -1.0 : 0.0;
  if (value.IsInt()) return static_cast<double>(value.AsInt());
  if (value.IsDouble()) {
    if (!std::isfinite(value.AsDouble())) return std::nullopt;
    return value.AsDouble();
  }
  return ReadTypedEntry(value.AsText(), dates);
}

std::optional<bool> FlagFromValue(const Value &value) {
  if (value.IsEmpty()) return false;
  if (value.IsBool()) return value.AsBool();
  if (value.IsInt()) return value.AsInt() != 0;
  if (value.IsDouble()) {
    if (std::isnan(value.AsDouble())) return std::nullopt;
    return value.AsDouble() != 0;
  }
  const std::string_view text = TrimSpaces(value.AsText());
  if (EqualsIgnoringAsciiCase(text, "true")) return true;
  if (EqualsIgnoringAsciiCase(text, "false")) return false;
  if (const auto number = ReadTypedNumber(text)) return *number != 0;
  return std::nullopt;
}

std::string TextFromValue(const Value &value) {
  if (value.IsEmpty()) return "";
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  if (value.IsInt()) return std::to_string(value.AsInt());
  if (value.IsDouble()) return FormatGeneralNumber(value.AsDouble());
  return value.AsText();
}

} // namespace trevallo::workbook
