// A chart part (xl/charts/chartN.xml) of a chart sheet: the chart model read from it, and the
// part's XML, which keeps everything the model does not hold. Writing the part writes the model
// into that XML, so what nobody changed stays as the template had it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "workbook/chart/chart_model.h"

namespace trevallo::workbook {

class ChartPart {
public:
  // Parses c:chartSpace XML. Throws FileFormatError naming `part_name` when it is not one.
  ChartPart(std::string_view xml, const std::string &part_name);
  // A part of a model that has no template XML (read from a legacy file).
  ChartPart(chart::ChartModel model, const std::string &part_name);
  ~ChartPart();
  ChartPart(const ChartPart &other);
  ChartPart &operator=(const ChartPart &other);
  ChartPart(ChartPart &&other) noexcept;
  ChartPart &operator=(ChartPart &&other) noexcept;

  chart::ChartModel &Model() { return model_; }
  const chart::ChartModel &Model() const { return model_; }

  // The template's first series with its formatting only (no name, data or number): the model
  // of every series made later. A series of default look when the template has none.
  const chart::Series &SeriesTemplate() const { return series_template_; }

  // The part as UTF-8 XML under its declaration (made to say UTF-8).
  std::string ToXml() const;

private:
  struct Xml;
  chart::ChartModel model_;
  chart::Series series_template_;
  std::unique_ptr<Xml> xml_;
};

} // namespace trevallo::workbook
