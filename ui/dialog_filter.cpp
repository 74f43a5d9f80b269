#include "dialog_filter.h"

namespace trevallo::ui {

namespace {

std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Trim(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<FilterEntry> ParseDialogFilter(const std::string &filter) {
  const auto parts = Split(filter, '|');
  if (parts.size() % 2 != 0) {
    throw std::invalid_argument("dialog filter with a description but no pattern: " + filter);
  }
  std::vector<FilterEntry> entries;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FilterEntry entry{parts[i], {}};
    for (const auto &pattern : Split(parts[i + 1], ';')) {
      const auto trimmed = Trim(pattern);
      if (!trimmed.empty()) entry.patterns.push_back(trimmed);
    }
    if (entry.patterns.empty()) {
      throw std::invalid_argument("dialog filter entry without a pattern: " + parts[i]);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

} // namespace trevallo::ui
