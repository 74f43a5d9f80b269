#include "run_notices.h"

namespace trevallo::app {

std::vector<std::string> ReadingNotices(const std::vector<workbook::ReadingSurvey> &surveys) {
  std::vector<std::string> lines;
  for (const auto &survey : surveys) {
    const std::string sheet = "工作表“" + survey.worksheet + "”：";
    if (survey.formulas_without_result) {
      lines.push_back(sheet + "有 " + std::to_string(survey.formulas_without_result) +
                      " 个公式单元格没有保存计算结果，按空白处理；要存入结果，请在电子表格程序"
                      "（如 Excel）中打开数据文件并保存一次，再绘图");
    }
    if (survey.dates_as_text) {
      lines.push_back(sheet + "A 列有 " + std::to_string(survey.dates_as_text) +
                      " 个以文本存储的日期");
    }
    if (survey.numbers_as_text) {
      lines.push_back(sheet + "B 列有 " + std::to_string(survey.numbers_as_text) +
                      " 个以文本存储的数字，未绘出");
    }
  }
  return lines;
}

} // namespace trevallo::app
