// The start number of the figure numbering, as typed into the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/error.h"

namespace trevallo {

// `text` is no start number; `what()` says so in the user's words.
class StartNumberError : public InputError {
public:
  explicit StartNumberError(const std::string &text);
  const std::string &text() const { return text_; }

private:
  std::string text_;
};

// A decimal number with optional sign, fraction and exponent, blanks around it allowed; nullopt
// for any other text (and for one beyond the range of a double).
std::optional<double> ParseDecimalNumber(const std::string &text);

// A decimal number with optional sign, fraction and exponent, blanks around it allowed, to the
// nearest integer (a half to the even neighbour) in -32768..32767; anything else throws.
std::int16_t ParseStartNumber(const std::string &text);

} // namespace trevallo
