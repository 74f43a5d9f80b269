// The two source paths the commands choose and the run reads, and the three states they pass
// through. The data workbook is set only while the template is; neither is emptied once set.
#pragma once

#include <string>

#include "engine/batch_run.h"

namespace trevallo::ui {

enum class SourceState { NothingChosen, TemplateChosen, BothChosen };

inline constexpr const char *kTemplateFilter = "EXCEL模版文件|*.xlt|所有文件 (*.*)|*.*";
inline constexpr const char *kDataFilter = "EXCEL文件|*.xls|所有文件 (*.*)|*.*";
inline constexpr const char *kNoFileChosenNotice = "未选择文件！";
inline constexpr const char *kTemplateFirstNotice = "请先打开模版！";
inline constexpr const char *kTemplateLogLabel = "打开模版文件：";
inline constexpr const char *kDataLogLabel = "打开excel数据文件：";
inline constexpr const char *kProbeErrorTitle = "无法打开文件";

struct SourceSelection {
  trevallo::SourcePaths paths;

  SourceState State() const {
    if (paths.template_path.empty()) return SourceState::NothingChosen;
    return paths.data_workbook_path.empty() ? SourceState::TemplateChosen : SourceState::BothChosen;
  }
  // The folder that holds the data workbook (UTF-8), for saving its result beside it; empty while
  // none is chosen.
  std::string DataWorkbookFolder() const;
};

} // namespace trevallo::ui
