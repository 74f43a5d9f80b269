// The file dialog's filter text "description|pattern|description|pattern…", as entries.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace trevallo::ui {

struct FilterEntry {
  std::string description;           // what the list of file types shows
  std::vector<std::string> patterns; // "*.xlt"; several were joined by ";" in the text
};

// Throws std::invalid_argument for a text with an odd number of parts or an empty pattern.
std::vector<FilterEntry> ParseDialogFilter(const std::string &filter);

} // namespace trevallo::ui
