#include "path_check.h"

#include <filesystem>

#include "workbook/workbook_file.h"

namespace trevallo::app {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string &path) {
  std::error_code ignored;
  return fs::is_directory(workbook::PathFromUtf8(path), ignored);
}

// Something that exists but is no file to read (a FIFO, a device, a socket): reading it would
// wait for ever or never end. Told by its status, without opening it.
bool IsOtherThanFile(const std::string &path) {
  std::error_code ignored;
  const fs::file_status status = fs::status(workbook::PathFromUtf8(path), ignored);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

bool SameFile(const std::string &a, const std::string &b) {
  std::error_code ignored; // a file that does not exist is no other file
  return fs::equivalent(workbook::PathFromUtf8(a), workbook::PathFromUtf8(b), ignored);
}

bool EndsWithIgnoringCase(const std::string &text, const std::string &lower_suffix) {
  if (text.size() < lower_suffix.size()) return false;
  for (std::size_t i = 0; i < lower_suffix.size(); ++i) {
    char c = text[text.size() - lower_suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lower_suffix[i]) return false;
  }
  return true;
}

} // namespace

void CheckPaths(const BatchOptions &options) {
  for (const auto &[option, path] : {std::pair{"--template", options.paths.template_path},
                                     std::pair{"--data", options.paths.data_workbook_path}}) {
    if (IsFolder(path)) {
      throw UsageError(std::string("选项 ") + option + " 的取值“" + path +
                       "”是一个文件夹：须为工作簿文件的路径");
    }
    if (IsOtherThanFile(path)) {
      throw UsageError(std::string("选项 ") + option + " 的取值“" + path +
                       "”不是普通文件（是设备、管道或套接字）：须为工作簿文件的路径");
    }
  }
  const std::string &output = options.output;
  if (IsFolder(output)) {
    throw UsageError("选项 --output 的取值“" + output +
                     "”是一个文件夹：须为结果文件的路径，以 .xlsx（或含宏的 .xlsm）结尾");
  }
  if (!EndsWithIgnoringCase(output, ".xlsx") && !EndsWithIgnoringCase(output, ".xlsm")) {
    throw UsageError("选项 --output 的取值“" + output +
                     "”无效：结果文件的扩展名须为 .xlsx（或含宏的 .xlsm）");
  }
  // Neither input is ever written, not even when the output is named after it.
  if (SameFile(output, options.paths.template_path)) {
    throw UsageError("结果文件不能是图表模版本身：" + output);
  }
  if (SameFile(output, options.paths.data_workbook_path)) {
    throw UsageError("结果文件不能是数据文件本身：" + output +
                     "；请给结果另起一个文件名，数据文件保持不变");
  }
}

} // namespace trevallo::app
