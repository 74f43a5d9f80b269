#include "source_selection.h"

#include <filesystem>

namespace trevallo::ui {

std::string SourceSelection::DataWorkbookFolder() const {
  const std::string &path = paths.data_workbook_path;
  const std::filesystem::path native(
      std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()));
  const std::u8string folder = native.parent_path().u8string();
  return std::string(reinterpret_cast<const char *>(folder.data()), folder.size());
}

} // namespace trevallo::ui
