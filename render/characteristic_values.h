// The characteristic values of a measuring point, as monitoring reports tabulate them: how many
// readings, the largest and smallest with their dates, the range, the mean, and the first and
// last reading with their dates. Only numeric readings count; blanks, texts and errors do not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trevallo::render {

struct Reading {
  std::string date;            // the date as the data workbook shows it
  std::optional<double> value; // only for a numeric cell
};

struct ValueAtDate {
  double value = 0;
  std::string date;
};

struct CharacteristicValues {
  std::string point;
  std::size_t count = 0;
  std::optional<ValueAtDate> maximum; // the first reading of the largest value
  std::optional<ValueAtDate> minimum; // the first reading of the smallest value
  std::optional<double> range;        // maximum − minimum
  std::optional<double> mean;
  std::optional<ValueAtDate> first;
  std::optional<ValueAtDate> last;
  int decimals = 0; // the most decimals any reading has (at most 6): how the table shows them
};

CharacteristicValues ComputeCharacteristicValues(const std::string &point,
                                                 const std::vector<Reading> &readings);

} // namespace trevallo::render
