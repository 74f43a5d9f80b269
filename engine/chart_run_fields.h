// The window's fields that a batch run reads, at the moments the run reads them.
#pragma once

#include <string>

namespace trevallo {

enum class ChartRunField {
  TitlePattern,
  StartNumber,
  StartDate,
  EndDate,
  IntervalUnit,
  Interval,
  YAxisTitle,
  XAxisTitle,
};

// The run asks for a field each time it needs it: the window answers with the field's current
// text, so what the user typed until that moment counts.
class ChartRunFields {
public:
  virtual ~ChartRunFields() = default;
  virtual std::string Read(ChartRunField field) = 0;
};

// The window's defaults; the command line starts from them too.
struct ChartRunSettings {
  std::string title_pattern = "图6-##nn##   混凝土坝护坦##cedian##测点扬压力人工测值变化过程线";
  std::string start_number = "1";
  std::string start_date = "2000-1-1";
  std::string end_date = "2008-12-31";
  std::string interval_unit = "年";
  std::string interval = "1";
  std::string y_axis_title = "扬压力(m)";
  std::string x_axis_title = "日期";
};

// Fields that hold fixed texts for the whole run.
class FixedChartRunFields : public ChartRunFields {
public:
  explicit FixedChartRunFields(ChartRunSettings settings) : settings_(std::move(settings)) {}
  std::string Read(ChartRunField field) override;

private:
  ChartRunSettings settings_;
};

} // namespace trevallo
