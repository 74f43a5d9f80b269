// The text of a number under a spreadsheet number format code, as the tick labels show it:
// "General", numbers ("0", "0.00", "#,##0.0", "0%", "0.00E+00", literals in quotes), dates and
// times ("yyyy", "yyyy-m", "yyyy-mm-dd", "m/d/yyyy", "mmm-yy", "h:mm"), and a second section for
// negative numbers. A code outside that set is not supported: it is shown as General and the
// caller names it in its warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevallo::render {

class NumberFormatText {
public:
  NumberFormatText(std::string_view code, bool date1904);

  bool supported() const { return supported_; }
  bool is_date() const { return is_date_; }
  std::string Format(double value) const;

  struct Token {
    enum Kind { Literal, Digits, Year, Month, Day, Hour, Minute, Second, AmPm } kind;
    std::string text; // a literal's text
    int width = 0;    // letters of a date token ("yyyy" 4)
  };
  struct Section {
    std::vector<Token> tokens{}; // braced: Section{.general = true} may leave it out
    int decimals = 0;
    int min_integer_digits = 0;
    bool grouping = false;
    bool percent = false;
    bool scientific = false;
    int exponent_digits = 2;
    bool general = false;
  };

private:
  std::string FormatSection(const Section &section, double value) const;

  std::vector<Section> sections_;
  bool supported_ = true;
  bool is_date_ = false;
  bool date1904_ = false;
};

// Excel's General for a label: up to ten significant digits, no trailing zeros, exponent form
// for very large or small numbers.
std::string GeneralNumberText(double value);

} // namespace trevallo::render
