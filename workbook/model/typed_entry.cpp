#include "workbook/model/typed_entry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "1", "5.17", "-1.3", "1E-05", "+.5": a sign, digits with one optional ".", an optional exponent.
std::optional<double> ReadNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa_start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i]))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i]))
      ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // from_chars takes neither "+" nor a leading "."; rebuild the mantissa for it.
  std::string plain(text.substr(mantissa_start));
  if (plain.front() == '.') plain.insert(plain.begin(), '0');
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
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

} // namespace

std::optional<double> DateSerial(int year, int month, int day, DateSystem dates) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (dates == DateSystem::Date1900 && year == 1900 && month == 2 && day == 29) {
    return 60.0; // Excel's day that never was: Lotus counted 1900 as a leap year
  }
  if (day > DaysInMonth(year, month)) return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  if (dates == DateSystem::Date1904) {
    const std::int64_t serial = days - DaysFromCivil(1904, 1, 1);
    if (serial < 0) return std::nullopt;
    return static_cast<double>(serial);
  }
  // Serial 1 is 1900-01-01; from 1900-03-01 on every serial is one higher for the phantom day.
  const bool before_phantom = year == 1900 && month <= 2;
  const std::int64_t epoch =
      before_phantom ? DaysFromCivil(1899, 12, 31) : DaysFromCivil(1899, 12, 30);
  return static_cast<double>(days - epoch);
}

std::optional<double> ReadTypedNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  return ReadNumber(text);
}

std::optional<double> ReadTypedEntry(std::string_view text, DateSystem dates) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  if (auto number = ReadNumber(text)) return number;
  return ReadDate(text, dates);
}

} // namespace trevallo::workbook
