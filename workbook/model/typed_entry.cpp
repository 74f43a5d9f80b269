#include "workbook/model/typed_entry.h"

#include <string>
#include <vector>

#include "base/date_serial.h"
#include "workbook/model/number_text.h"

namespace trevallo::workbook {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// A run of digits of a date text: its value and how many digits it had.
struct DateField {
  int value = 0;
  std::size_t digits = 0;
};

// Reads the digits at the front of `rest` (1 to 4 of them) and removes them.
std::optional<DateField> TakeField(std::string_view &rest) {
  DateField field;
  while (field.digits < rest.size() && IsDigit(rest[field.digits])) {
    if (field.digits == 4) return std::nullopt;
    field.value = field.value * 10 + (rest[field.digits] - '0');
    ++field.digits;
  }
  if (field.digits == 0) return std::nullopt;
  rest.remove_prefix(field.digits);
  return field;
}

bool TakeWord(std::string_view &rest, std::string_view word) {
  if (rest.substr(0, word.size()) != word) return false;
  rest.remove_prefix(word.size());
  return true;
}

// Three fields, each followed by its word: {"-", "-", ""} reads "2000-1-1".
std::optional<std::vector<DateField>> TakeFields(std::string_view text,
                                                 const std::vector<std::string_view> &words) {
  std::vector<DateField> fields;
  for (const std::string_view word : words) {
    const auto field = TakeField(text);
    if (!field || !TakeWord(text, word)) return std::nullopt;
    fields.push_back(*field);
  }
  if (!text.empty()) return std::nullopt;
  return fields;
}

// Year first ("2000-1-1", "2000/1/1", "2000年1月1日") with a four-digit year, or month first
// ("1/1/2000", "1-1-2000") as the US locale reads it.
std::optional<double> ReadDate(std::string_view text, DateSystem dates) {
  static const std::vector<std::vector<std::string_view>> kForms = {
      {"-", "-", ""}, {"/", "/", ""}, {"年", "月", "日"}};
  for (const auto &words : kForms) {
    const auto fields = TakeFields(text, words);
    if (!fields) continue;
    const DateField &a = (*fields)[0], &b = (*fields)[1], &c = (*fields)[2];
    if (a.digits == 4 && b.digits <= 2 && c.digits <= 2) {
      return DateSerial(a.value, b.value, c.value, dates);
    }
    if (words[2].empty() && a.digits <= 2 && b.digits <= 2 && c.digits == 4) {
      return DateSerial(c.value, a.value, b.value, dates);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// "12:00", "0:00:00", "23:59:59.5": hours, minutes and seconds of a day, as its fraction.
std::optional<double> ReadTimeOfDay(std::string_view text) {
  const auto two_digits = [&](int &value) {
    if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    text.remove_prefix(2);
    return true;
  };
  int hours = 0, minutes = 0, seconds = 0;
  double fraction = 0;
  if (text.empty() || !IsDigit(text[0])) return std::nullopt;
  hours = text[0] - '0';
  text.remove_prefix(1);
  if (!text.empty() && IsDigit(text[0])) {
    hours = hours * 10 + (text[0] - '0');
    text.remove_prefix(1);
  }
  if (!TakeWord(text, ":") || !two_digits(minutes)) return std::nullopt;
  if (TakeWord(text, ":")) {
    if (!two_digits(seconds)) return std::nullopt;
    if (TakeWord(text, ".")) {
      double scale = 0.1;
      if (text.empty()) return std::nullopt;
      for (; !text.empty() && IsDigit(text[0]); text.remove_prefix(1), scale /= 10)
        fraction += (text[0] - '0') * scale;
    }
  }
  if (!text.empty() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  return (hours * 3600.0 + minutes * 60.0 + seconds + fraction) / 86400.0;
}

} // namespace

std::optional<double> DateSerial(int year, int month, int day, DateSystem dates) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const bool date1904 = dates == DateSystem::Date1904;
  // Excel's day that never was (Lotus counted 1900 as a leap year) is a date of the 1900 system.
  const bool phantom = !date1904 && year == 1900 && month == 2 && day == 29;
  if (!phantom && day > DaysInMonth(year, month)) return std::nullopt;
  const double serial = SerialOfDate({year, month, day}, date1904);
  if (serial < 0) return std::nullopt; // before 1904-01-01 in the 1904 system
  return serial;
}

std::optional<double> ReadTypedNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  return ParseNumberText(text);
}

std::optional<double> ReadTypedEntry(std::string_view text, DateSystem dates) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  // "1", "5.17", "-1.3", "1E-05", "+.5": as a cell holds a number
  if (auto number = ParseNumberText(text)) return number;
  return ReadDate(text, dates);
}

std::optional<double> ReadTypedDate(std::string_view text, DateSystem dates) {
  text = TrimBlanks(text);
  const std::size_t blank = text.find_first_of(" \t");
  const auto day = ReadDate(text.substr(0, blank), dates);
  if (!day || blank == std::string_view::npos) return day;
  const auto time = ReadTimeOfDay(TrimBlanks(text.substr(blank)));
  if (!time) return std::nullopt;
  return *day + *time;
}

} // namespace trevallo::workbook
