// A chart part (xl/charts/chartN.xml) of a chart sheet, held as parsed XML and changed in place by
// the run's chart operations. Everything the run does not change stays as the template had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/spreadsheet_automation.h"
#include "workbook/model/cell_value.h"

namespace trevallo::workbook {

// What SetSourceData sees of a worksheet's columns A:B, already clipped to the used range, so a
// whole-column source never costs a million rows.
struct SourceColumns {
  std::string sheet_name;
  std::uint32_t last_row = 0;   // last used row of columns A:B, 1-based; 0 when both are empty
  bool header_row = false;      // row 1 holds text: it names the series and holds no data
  bool category_column = false; // column A holds dates or text: it gives the categories
  bool text_categories = false; // those categories are texts (string references), not dates
};

struct SeriesState {
  std::string name;           // literal name, or empty
  std::string name_reference; // "'EX1'!$B$1", or empty
  std::string categories;     // reference of the X values, or empty
  std::string values;         // reference of the Y values, or empty
};

// One axis as the chart file holds it, in the application's model. Unset optionals are left to
// the application (auto). `crosses`, `crosses_at` and `between_categories` say where the other
// axis crosses this one, as the properties of that name do: the file states them on the other
// axis' element.
struct AxisState {
  bool present = false;          // the axis exists and is not deleted
  bool date_axis = false;        // c:dateAx
  std::optional<double> minimum; // c:scaling/c:min
  std::optional<double> maximum; // c:scaling/c:max
  std::optional<double> major_unit;
  std::optional<double> minor_unit;
  std::optional<int> major_time_unit; // XlTimeUnit: 0 days, 1 months, 2 years
  std::optional<int> minor_time_unit;
  std::optional<int> base_time_unit; // unset: automatic
  std::string crosses;               // "autoZero", "min", "max", or empty when c:crossesAt is set
  std::optional<double> crosses_at;
  bool reverse_order = false;
  bool between_categories = false; // c:crossBetween val="between" (of the crossing axis)
  bool log_scale = false;
  std::string display_unit; // c:dispUnits, empty for none
  std::string title;
};

struct ChartState {
  std::string title;
  bool has_legend = false;
  std::vector<SeriesState> series; // every series of the chart, in plot order
  AxisState category_axis;         // primary group
  AxisState value_axis;
};

class ChartPart {
public:
  // Parses c:chartSpace XML. Throws FileFormatError naming `part_name` when it is not one.
  ChartPart(std::string_view xml, const std::string &part_name);
  ~ChartPart();
  ChartPart(const ChartPart &other);
  ChartPart &operator=(const ChartPart &other);
  ChartPart(ChartPart &&other) noexcept;
  ChartPart &operator=(ChartPart &&other) noexcept;

  std::string ToXml() const;

  // The operations of the run. Failures throw trevallo::AutomationError naming the operation, as
  // Excel refuses them (a value it cannot take, a series that does not exist); a refused
  // operation leaves the XML as it was.
  //
  // SetSourceData binds the chart's series in order to the source's series (one of column B with
  // categories, else one per column); series the chart has keep their formatting, more are made
  // like the template's first series, surplus ones go, and a later chart group left without
  // series goes with its axes. An empty source leaves no series.
  void SetSourceData(const SourceColumns &source);
  // A series without data at the end of the first chart group, formatted like the template's
  // first series.
  void NewSeries();
  std::size_t SeriesCount() const;
  void SetSeriesXValues(std::size_t index, const std::string &reference); // index from 1
  void SetSeriesValues(std::size_t index, const std::string &reference);
  void SetSeriesName(std::size_t index, const trevallo::Value &name);
  void ChartWizard(trevallo::ChartWizardArgument argument, const trevallo::Value &value);
  // The axis exists and is not deleted. Group 1 is the axis pair of the first chart group.
  bool HasAxis(trevallo::XlAxisType type, trevallo::XlAxisGroup group) const;
  // The kind of the first chart group, as its element is named ("lineChart", "scatterChart");
  // empty when the plot area holds none.
  std::string FirstChartGroupKind() const;
  // Texts are read as typed entries, so dates become serials of `dates` (and the chart is marked
  // 1904 when `dates` is); setting a date property on a category axis makes it a date axis.
  void SetAxisProperty(trevallo::XlAxisType type, trevallo::XlAxisGroup group,
                       trevallo::AxisProperty property, const trevallo::Value &value,
                       DateSystem dates);

  ChartState State() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace trevallo::workbook
