// A reading of a measuring point as a chart shows it: its date as the data workbook shows it and
// its value when the cell holds a number. The characteristic values themselves are computed once,
// by engine/characteristic_values.h.
#pragma once

#include <optional>
#include <string>

namespace trevallo::render {

struct Reading {
  std::string date;            // the date as the data workbook shows it
  std::optional<double> value; // only for a numeric cell
};

} // namespace trevallo::render
