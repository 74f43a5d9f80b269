// The options of trevallo-batch that ask for pictures of the result's charts and for its report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/chart_image_writer.h"

namespace trevallo::app {

// What the cover says (--report-project and its friends); empty fields are left blank to fill in.
struct ReportCover {
  std::string project;
  std::string dam;
  std::string item;
  std::string period;
  std::string compiler;
  std::string checker;
  std::string reviewer;
};

struct RenderOptions {
  std::string images_folder; // --images: one picture per chart sheet; empty for none
  render::ImageFormat image_format = render::ImageFormat::Png;
  render::ImageSize image_size; // --image-size WxH, --dpi N
  std::string report;           // --report FILE.pdf or FILE.docx; empty for none
  ReportCover cover;            // --report-project and its friends: the Word report's cover
  bool WordReport() const;      // the report asked for is a .docx
  bool Requested() const { return !images_folder.empty() || !report.empty(); }
};

// Takes these options (and their values) out of `arguments`, leaving the others in order.
// Throws UsageError (command_line.h) for a wrong value or a missing one.
RenderOptions ExtractRenderOptions(std::vector<std::string> &arguments);

std::string RenderUsageText();

} // namespace trevallo::app
