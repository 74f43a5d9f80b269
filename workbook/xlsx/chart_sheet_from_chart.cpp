#include "workbook/xlsx/chart_sheet_from_chart.h"

#include "workbook/opc/content_types.h"
#include "workbook/opc/relationships.h"
#include "workbook/xml/xml_text.h"

namespace trevallo::workbook {

namespace {

constexpr const char *kChartsheetXml =
    "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetPr/><sheetViews><sheetView zoomToFit=\"1\" workbookViewId=\"0\"/></sheetViews>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/><drawing r:id=\"rId1\"/></chartsheet>";

// The chart over the whole sheet, as Excel places the chart of a chart sheet.
constexpr const char *kDrawingXml =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
    "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"9309100\" cy=\"6072909\"/>"
    "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
    "<xdr:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></xdr:cNvGraphicFramePr>"
    "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
    "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
    "</xdr:absoluteAnchor></xdr:wsDr>";

} // namespace

ChartSheet ChartSheetShowing(std::vector<PackagePart> chart_parts, ChartPart chart) {
  std::vector<PackagePart> parts;
  constexpr std::size_t kOwnParts = 2; // the chartsheet and its drawing
  parts.push_back(PackagePart{"xl/chartsheets/sheet1.xml",
                              kTypeChartsheet,
                              std::string(kXmlDeclaration) + kChartsheetXml,
                              {PartLink{"rId1", kRelDrawing, false, "", 1}}});
  parts.push_back(PackagePart{"xl/drawings/drawing1.xml",
                              kTypeDrawing,
                              std::string(kXmlDeclaration) + kDrawingXml,
                              {PartLink{"rId1", kRelChart, false, "", kOwnParts}}});
  for (PackagePart &part : chart_parts) {
    for (PartLink &link : part.links) {
      if (!link.external) link.part += kOwnParts;
    }
    parts.push_back(std::move(part));
  }
  return ChartSheet{std::move(parts), kOwnParts, std::move(chart), {}, {}};
}

} // namespace trevallo::workbook
