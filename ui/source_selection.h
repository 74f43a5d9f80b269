// The two source paths the commands choose and the run reads, and the three states they pass
// through. `wenjian` is set only while `moban` is; neither is emptied once set.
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
  trevallo::SourcePaths paths; // moban, wenjian

  SourceState State() const {
    if (paths.moban.empty()) return SourceState::NothingChosen;
    return paths.wenjian.empty() ? SourceState::TemplateChosen : SourceState::BothChosen;
  }
};

} // namespace trevallo::ui
