#include "source_selection.h"

#include <filesystem>

#include "file_probe.h"

namespace trevallo::ui {

namespace {

std::string LowerExtension(const std::string &path) {
  const std::filesystem::path native(
      std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()));
  const std::u8string extension = native.extension().u8string();
  std::string lower(reinterpret_cast<const char *>(extension.data()), extension.size());
  for (char &c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

} // namespace

std::optional<SourceKind> DroppedFileKind(const std::string &path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".xltx" || extension == ".xltm" || extension == ".xlt") {
    return SourceKind::Template;
  }
  if (extension == ".xlsx" || extension == ".xlsm" || extension == ".xls") {
    return SourceKind::DataWorkbook;
  }
  return std::nullopt;
}

std::string UnknownDroppedFileText(const std::string &path) {
  return "拖入的文件“" + path +
         "”既不是图表模版（.xltx、.xltm、.xlt）也不是数据文件（.xlsx、.xlsm、.xls）；"
         "其他名称的文件请用“选择图表模版”或“打开数据文件”选择";
}

std::string SourceSelection::DataWorkbookFolder() const {
  const std::string &path = paths.data_workbook_path;
  const std::filesystem::path native(
      std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()));
  const std::u8string folder = native.parent_path().u8string();
  return std::string(reinterpret_cast<const char *>(folder.data()), folder.size());
}

bool SourceSelection::Take(SourceKind kind, const std::string &name, ActivityLog &log,
                           Messages &messages) {
  if (kind == SourceKind::DataWorkbook && State() == SourceState::NothingChosen) {
    messages.Information(kTemplateFirstNotice);
    return false;
  }
  try {
    ProbeFile(name); // the file is closed again on every path
  } catch (const ProbeError &e) {
    messages.Error(kProbeErrorTitle, e.what());
    return false;
  }
  if (kind == SourceKind::Template) {
    paths.template_path = name;
    log.Append(kTemplateLogLabel + paths.template_path);
  } else {
    paths.data_workbook_path = name;
    log.Append(kDataLogLabel + paths.data_workbook_path);
  }
  return true;
}

void SourceSelection::TakeDropped(const std::vector<std::string> &names, ActivityLog &log,
                                  Messages &messages) {
  for (const SourceKind kind : {SourceKind::Template, SourceKind::DataWorkbook}) {
    for (const std::string &name : names) {
      if (DroppedFileKind(name) == kind) Take(kind, name, log, messages);
    }
  }
  for (const std::string &name : names) {
    if (!DroppedFileKind(name)) messages.Error(kDroppedFileTitle, UnknownDroppedFileText(name));
  }
}

} // namespace trevallo::ui
