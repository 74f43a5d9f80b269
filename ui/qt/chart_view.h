// A chart sheet's chart in a result window: drawn by the chart renderer at the widget's size,
// as the spreadsheet program shows a chart sheet filling its window.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "render/chart_drawing.h"

namespace trevallo::ui::qt {

class ChartView : public QWidget {
public:
  explicit ChartView(render::ChartDrawing chart, QWidget *parent = nullptr);

  // What the renderer leaves out of this chart (see render::PaintChart); known from the start,
  // so that the warning under the chart is in place before the chart is first shown.
  const std::vector<std::string> &not_drawn() const { return not_drawn_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  render::ChartDrawing chart_;
  std::vector<std::string> not_drawn_;
  // The chart as last drawn: a series of thousands of points is drawn again only when the size
  // changes, not on every exposure.
  QPixmap drawn_;
};

} // namespace trevallo::ui::qt
