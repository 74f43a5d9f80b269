// The two source paths the commands choose and the run reads, and the three states they pass
// through. The data workbook is set only while the template is; neither is emptied once set. A
// file is taken the same way whether it was picked in the Open dialog or dropped on the window:
// probed, stored, logged; a refused one leaves the paths as they were and says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "window_ports.h"

namespace trevallo::ui {

enum class SourceState { NothingChosen, TemplateChosen, BothChosen };
enum class SourceKind { Template, DataWorkbook };

// Each filter's first entry lists every kind of workbook the program reads, its own kind first.
inline constexpr const char *kTemplateFilter =
    "EXCEL模版文件|*.xltx;*.xltm;*.xlt;*.xlsx;*.xlsm;*.xls|所有文件 (*.*)|*.*";
inline constexpr const char *kDataFilter =
    "EXCEL文件|*.xlsx;*.xlsm;*.xls;*.xltx;*.xltm;*.xlt|所有文件 (*.*)|*.*";
inline constexpr const char *kNoFileChosenNotice = "未选择文件！";
inline constexpr const char *kTemplateFirstNotice = "请先打开模版！";
inline constexpr const char *kTemplateLogLabel = "打开模版文件：";
inline constexpr const char *kDataLogLabel = "打开excel数据文件：";
inline constexpr const char *kProbeErrorTitle = "无法打开文件";
inline constexpr const char *kDroppedFileTitle = "无法使用拖入的文件";

// The kind a dropped file is taken as, by its extension (any case): .xltx, .xltm, .xlt a
// template; .xlsx, .xlsm, .xls a data workbook; nullopt for any other name.
std::optional<SourceKind> DroppedFileKind(const std::string &path);

// Why a dropped file is taken as neither kind, naming it.
std::string UnknownDroppedFileText(const std::string &path);

struct SourceSelection {
  trevallo::SourcePaths paths;

  SourceState State() const {
    if (paths.template_path.empty()) return SourceState::NothingChosen;
    return paths.data_workbook_path.empty() ? SourceState::TemplateChosen : SourceState::BothChosen;
  }
  // The folder that holds the data workbook (UTF-8), for saving its result beside it; empty while
  // none is chosen.
  std::string DataWorkbookFolder() const;

  // `name` (non-empty) as the chosen file of `kind`: probed, stored and logged; the probe's
  // failure told through `messages`, the paths left as they were. True when taken. A data
  // workbook is taken only once a template is.
  bool Take(SourceKind kind, const std::string &name, ActivityLog &log, Messages &messages);
  // Files dropped on the window, as if each had been picked in its dialog: the templates first,
  // then the data workbooks, each in the order dropped. A data workbook dropped while no template
  // is chosen gets the notice the command gives; a file of neither kind is named and refused.
  void TakeDropped(const std::vector<std::string> &names, ActivityLog &log, Messages &messages);
};

} // namespace trevallo::ui
