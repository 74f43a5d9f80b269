#include "excel/excel_batch.h"

#include <map>
#include <optional>

#include "excel_objects.h"

namespace trevallo {

namespace {

constexpr std::int32_t xlOpenXMLWorkbook = 51;
constexpr std::int32_t xlOpenXMLWorkbookMacroEnabled = 52;

bool EndsWithIgnoringCase(const std::string &text, const std::string &suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

} // namespace

struct ExcelBatch::State {
  ExcelOptions options;
  std::unique_ptr<Application> started;
  std::shared_ptr<com::OpenedWorkbooks> opened;
};

ExcelBatch::ExcelBatch(const ExcelOptions &options) : state_(std::make_shared<State>()) {
  state_->options = options;
  state_->opened = std::make_shared<com::OpenedWorkbooks>();
  state_->started = com::StartExcelApplication(options, state_->opened);
}

ExcelBatch::~ExcelBatch() = default;

ApplicationFactory ExcelBatch::Factory() {
  return [state = state_]() -> std::unique_ptr<Application> {
    if (state->started) return std::move(state->started);
    state->opened = std::make_shared<com::OpenedWorkbooks>();
    return com::StartExcelApplication(state->options, state->opened);
  };
}

void ExcelBatch::SaveAs(const std::string &opened_path, const std::string &output) {
  const std::string operation = "Workbook.SaveAs";
  std::int32_t format = 0;
  if (EndsWithIgnoringCase(output, ".xlsx")) {
    format = xlOpenXMLWorkbook;
  } else if (EndsWithIgnoringCase(output, ".xlsm")) {
    format = xlOpenXMLWorkbookMacroEnabled;
  } else {
    throw AutomationError(operation, "结果文件只能是 .xlsx 或 .xlsm：" + output);
  }
  const auto found = state_->opened->find(opened_path);
  if (found == state_->opened->end()) {
    throw AutomationError(operation, "运行没有打开这个工作簿：" + opened_path);
  }
  std::vector<com::NamedArgument> named;
  named.push_back({"Filename", com::Variant::FromText(output)});
  named.push_back({"FileFormat", com::Variant::FromInt(format)});
  found->second.Call("SaveAs", {}, std::move(named));
}

} // namespace trevallo
