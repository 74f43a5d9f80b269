#include "excel/excel_batch.h"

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
};

ExcelBatch::ExcelBatch(const ExcelOptions &options) : state_(std::make_shared<State>()) {
  state_->options = options;
  state_->started = StartExcelWith(options);
}

ExcelBatch::~ExcelBatch() = default;

ApplicationFactory ExcelBatch::Factory() {
  return [state = state_]() -> std::unique_ptr<Application> {
    if (state->started) return std::move(state->started);
    return StartExcelWith(state->options);
  };
}

void ExcelBatch::SaveAs(Workbook &workbook, const std::string &output) {
  const std::string operation = "Workbook.SaveAs";
  std::int32_t format = 0;
  if (EndsWithIgnoringCase(output, ".xlsx")) {
    format = xlOpenXMLWorkbook;
  } else if (EndsWithIgnoringCase(output, ".xlsm")) {
    format = xlOpenXMLWorkbookMacroEnabled;
  } else {
    throw AutomationError(operation, "结果文件只能是 .xlsx 或 .xlsm：" + output);
  }
  auto *ours = dynamic_cast<com::ExcelWorkbook *>(&workbook);
  if (!ours) throw AutomationError(operation, "参数不是 Excel 的工作簿");
  std::vector<com::NamedArgument> named;
  named.push_back({"Filename", com::Variant::FromText(output)});
  named.push_back({"FileFormat", com::Variant::FromInt(format)});
  ours->object().Call("SaveAs", {}, std::move(named));
}

} // namespace trevallo
