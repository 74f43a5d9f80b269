#include "characteristic_values.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/date_serial.h"
#include "base/printf_number.h"

namespace trevallo {

namespace {

std::optional<double> NumberOf(const Value &value) {
  if (value.IsDouble() && std::isfinite(value.AsDouble())) return value.AsDouble();
  if (value.IsInt()) return static_cast<double>(value.AsInt());
  return std::nullopt;
}

bool IsBlank(const Value &value) {
  return value.IsEmpty() || (value.IsText() && value.AsText().empty());
}

// The decimals a reading shows at 15 significant digits, the most a spreadsheet shows.
int DecimalsShown(double value) {
  const std::string text = PrintfNumber(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
  const std::size_t e = text.find('e');
  std::size_t last = e - 1;
  while (last > 1 && text[last] == '0')
    --last;
  const int mantissa_decimals = last > 1 ? static_cast<int>(last - 1) : 0;
  const int exponent = std::stoi(text.substr(e + 1));
  return std::clamp(mantissa_decimals - exponent, 0, kMaxDecimals);
}

// Running values of one year or of the period.
class Accumulator {
public:
  void Add(const DatedReading &reading) {
    if (row_.count == 0) {
      row_.maximum = row_.minimum = row_.first = row_.last = reading;
    } else {
      if (Before(reading, row_.maximum, std::greater<>())) row_.maximum = reading;
      if (Before(reading, row_.minimum, std::less<>())) row_.minimum = reading;
      if (reading.date < row_.first.date) row_.first = reading;
      if (reading.date >= row_.last.date) row_.last = reading;
    }
    ++row_.count;
    sum_ += reading.value;
  }
  void AddGap() { ++row_.gaps; }

  CharacteristicRow Finish(int year) const {
    CharacteristicRow row = row_;
    row.year = year;
    if (row.count > 0) {
      row.amplitude = row.maximum.value - row.minimum.value;
      row.mean = sum_ / static_cast<double>(row.count);
    }
    return row;
  }

private:
  // Whether `candidate` replaces `held`: a better value, or the same one on an earlier date.
  template <class Better>
  static bool Before(const DatedReading &candidate, const DatedReading &held, Better better) {
    if (better(candidate.value, held.value)) return true;
    return candidate.value == held.value && candidate.date < held.date;
  }

  CharacteristicRow row_;
  double sum_ = 0;
};

std::size_t ChartedRows(const PointCells &cells) {
  std::size_t rows = std::min(cells.dates.size(), cells.values.size());
  while (rows > 0 && IsBlank(cells.dates[rows - 1]) && IsBlank(cells.values[rows - 1]))
    --rows;
  return rows;
}

} // namespace

std::optional<int> DecimalsOfFormat(const std::string &code) {
  std::string section; // the first section, without quoted text, escapes and [...] parts
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
      section += ' '; // literal text ends a run of digit placeholders
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i; // the next character is shown (or padded) as it is
      section += ' ';
    } else if (c == '[') {
      while (i < code.size() && code[i] != ']')
        ++i;
    } else if (c == ';') {
      break;
    } else {
      section += c;
    }
  }
  if (section.find_first_of("0#?") == std::string::npos) return std::nullopt;
  const std::size_t point = section.find('.');
  if (point == std::string::npos) return 0;
  int decimals = 0;
  for (std::size_t i = point + 1;
       i < section.size() && std::string("0#?").find(section[i]) != std::string::npos; ++i) {
    ++decimals;
  }
  return decimals;
}

PointCharacteristics ComputeCharacteristics(const PointCells &cells) {
  PointCharacteristics result;
  result.sheet = cells.sheet;
  Accumulator period;
  std::map<int, Accumulator> years;
  int most_decimals = 0;
  const std::size_t rows = ChartedRows(cells);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::optional<double> date = NumberOf(cells.dates[row]);
    const std::optional<double> value = NumberOf(cells.values[row]);
    Accumulator *year =
        date ? &years[DateOfSerial(std::floor(*date), cells.date1904).year] : nullptr;
    if (!date || !value) {
      period.AddGap();
      if (year) year->AddGap();
      continue;
    }
    const DatedReading reading{*value, *date};
    period.Add(reading);
    year->Add(reading);
    most_decimals = std::max(most_decimals, DecimalsShown(*value));
  }
  for (const auto &[number, accumulator] : years)
    result.years.push_back(accumulator.Finish(number));
  result.period = period.Finish(0);
  // The difference of two readings has no more decimals than they show: what lies beyond is the
  // binary arithmetic's, not the data's.
  const double scale = std::pow(10.0, most_decimals);
  for (CharacteristicRow *row = &result.period; row; row = nullptr)
    row->amplitude = std::round(row->amplitude * scale) / scale;
  for (CharacteristicRow &row : result.years)
    row.amplitude = std::round(row.amplitude * scale) / scale;
  result.decimals = DecimalsOfFormat(cells.value_format).value_or(most_decimals);
  result.decimals = std::min(result.decimals, kMaxDecimals);
  std::string lower = cells.date_format;
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const bool dated_format = !lower.empty() && lower != "general";
  result.date_format = dated_format ? cells.date_format : kDefaultDateFormat;
  result.date1904 = cells.date1904;
  return result;
}

} // namespace trevallo
