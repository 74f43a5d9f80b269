#include "workbook/xlsx/xlsx_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "workbook/model/cell_order.h"
#include "workbook/model/errors.h"
#include "workbook/opc/content_types.h"
#include "workbook/opc/package_path.h"
#include "workbook/opc/relationships.h"
#include "workbook/opc/strict_names.h"
#include "workbook/opc/usable_cores.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/xlsx/chart_sheet_from_chart.h"
#include "workbook/xlsx/shared_strings_reader.h"
#include "workbook/xlsx/styles_reader.h"
#include "workbook/xlsx/workbook_part_reader.h"
#include "workbook/xlsx/worksheet_prefetch.h"
#include "workbook/xlsx/worksheet_reader.h"
#include "workbook/xml/xml_nodes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

inline constexpr std::size_t kMaxPartsPerChartSheet = 64;
// Bytes of the parts all chart sheets of one workbook keep. Each chart sheet keeps its own copy
// of every part it uses, so parts shared between many chart sheets would otherwise let a small
// file fill memory; a chart with its drawing and pictures takes some kilobytes to a few MB.
inline constexpr std::size_t kMaxChartSheetPartBytes = std::size_t{256} << 20;
// Cells of all worksheets of one workbook (some 2 GB in memory): far beyond any data workbook.
inline constexpr std::size_t kMaxCellsPerWorkbook = 32u << 20;

bool IsWorkbookType(const std::string &type) {
  return type == kTypeWorkbook || type == kTypeMacroWorkbook || type == kTypeTemplate ||
         type == kTypeMacroTemplate;
}

class PackageReader {
public:
  PackageReader(const std::string &path, SheetReadProgress progress)
      : zip_(path), path_(path), progress_(std::move(progress)) {}
  PackageReader(std::shared_ptr<const std::string> bytes, const std::string &path)
      : zip_(std::move(bytes), path), path_(path) {}

  Document Read();

private:
  std::vector<Relationship> RelationshipsOf(const std::string &part) {
    const std::string rels = RelationshipsPartName(part);
    if (!zip_.Has(rels)) return {};
    std::string xml = ReadPart(rels);
    return ParseRelationships(xml, part, path_);
  }
  // A part's XML, with a Strict package's names made transitional.
  std::string ReadPart(const std::string &name) {
    std::string xml = zip_.Read(name);
    return strict_ ? TransitionalPart(xml, path_, name) : xml;
  }
  Worksheet ReadWorksheet(const std::string &part);
  // The chart sheet with its parts, or an opaque one when it has no chart part.
  SheetContent ReadChartSheet(const std::string &part);
  // `first` and every part it links to, directly or not, their links indexing the result, and
  // the position of the first chart part linked (in the order the parts are reached).
  std::vector<PackagePart> ReadLinkedParts(const std::string &first, const std::string &owner,
                                           std::optional<std::size_t> &chart);
  // The chart part the first graphic frame of a worksheet's drawing shows; empty when none.
  std::string FirstEmbeddedChart(const std::string &worksheet_part);
  // The chart sheet made of `chart_part`; opaque (saying why) when it cannot be read.
  std::shared_ptr<SheetEntry> EmbeddedChartSheet(const std::string &worksheet_name,
                                                 const std::string &chart_part);

  ZipReader zip_;
  std::string path_;
  SheetReadProgress progress_;
  ContentTypes types_;
  std::vector<CellText> shared_strings_; // shared by the cells that show them
  CellStyles styles_;
  DateSystem dates_ = DateSystem::Date1900;
  bool recalculate_ = false; // every formula's result is computed anew
  std::size_t cells_read_ = 0;
  bool strict_ = false; // a Strict Open XML package
  std::size_t chart_sheet_part_bytes_ = 0;
  // Every worksheet part the fast scan leaves is read into this one buffer in turn, which grows
  // to the largest.
  std::string part_buffer_;
  // The worksheet parts read side by side, taken in order.
  std::unique_ptr<WorksheetPrefetch> prefetch_;
  std::size_t worksheets_read_ = 0;
};

Document PackageReader::Read() {
  if (!zip_.Has("[Content_Types].xml")) {
    throw FileFormatError(path_, "缺少 [Content_Types].xml，不是 Office Open XML 工作簿");
  }
  {
    std::string xml = zip_.Read("[Content_Types].xml");
    types_ = ContentTypes(xml, path_);
  }
  std::string workbook_part;
  // A Strict package names its main part's relationship in Strict terms; its every part is read
  // as the transitional part it stands for.
  strict_ = zip_.Has("_rels/.rels") && HasStrictNames(zip_.Read("_rels/.rels"));
  const std::vector<Relationship> package_rels = RelationshipsOf("");
  if (const Relationship *main = FindRelationship(package_rels, kRelOfficeDocument)) {
    workbook_part = main->target_part;
  }
  if (workbook_part.empty()) workbook_part = "xl/workbook.xml";
  if (!zip_.Has(workbook_part)) throw FileFormatError(path_, "缺少工作簿部件 " + workbook_part);
  const std::string type = types_.TypeOf(workbook_part);
  if (!IsWorkbookType(type)) {
    throw FileFormatError(path_, "不是 Excel 工作簿或模版（主部件的内容类型为“" + type + "”）");
  }

  Document document;
  document.path = path_;
  document.origin = DocumentOrigin::Ooxml;
  document.workbook_part = workbook_part;
  document.workbook_content_type = type;
  document.source_bytes = zip_.bytes();
  document.source_strict = strict_;

  const std::vector<Relationship> rels = RelationshipsOf(workbook_part);
  std::string workbook_xml = ReadPart(workbook_part);
  const WorkbookPartInfo info = ParseWorkbookPart(workbook_xml, path_, workbook_part);
  workbook_xml.clear();
  dates_ = info.dates;
  recalculate_ = info.full_calc_on_load;
  document.dates = dates_;
  document.structure_locked = info.structure_locked;

  if (const Relationship *sst = FindRelationship(rels, kRelSharedStrings)) {
    if (zip_.Has(sst->target_part)) {
      std::string xml = ReadPart(sst->target_part);
      const std::vector<std::string> strings = ParseSharedStrings(xml, path_, sst->target_part);
      shared_strings_.assign(strings.begin(), strings.end());
    }
  }
  if (const Relationship *styles = FindRelationship(rels, kRelStyles)) {
    if (zip_.Has(styles->target_part)) {
      std::string xml = ReadPart(styles->target_part);
      styles_ = ParseCellStyles(xml, path_, styles->target_part);
      document.style_formats = styles_.format_codes;
    }
  }

  // By id, the first of each, as FindRelationshipById finds it: one lookup per sheet.
  std::unordered_map<std::string, const Relationship *> rel_by_id;
  for (const Relationship &rel : rels)
    rel_by_id.try_emplace(rel.id, &rel);
  // The worksheet parts, in the order they are read below, read ahead side by side.
  std::vector<std::string> worksheet_parts;
  for (const WorkbookPartSheet &sheet : info.sheets) {
    const auto found = rel_by_id.find(sheet.rel_id);
    if (found != rel_by_id.end() && !found->second->external &&
        found->second->type == kRelWorksheet) {
      worksheet_parts.push_back(found->second->target_part);
    }
  }
  if (worksheet_parts.size() > 1) {
    const std::size_t workers = std::min(UsableCores(), worksheet_parts.size()) - 1;
    prefetch_ = std::make_unique<WorksheetPrefetch>(zip_.bytes(), path_, std::move(worksheet_parts),
                                                    shared_strings_, styles_, dates_, recalculate_,
                                                    workers, kMaxCellsPerWorkbook);
  }
  for (const WorkbookPartSheet &sheet : info.sheets) {
    auto entry = std::make_shared<SheetEntry>();
    entry->name = sheet.name;
    entry->source_rel_id = sheet.rel_id;
    const auto found = rel_by_id.find(entry->source_rel_id);
    const Relationship *rel = found == rel_by_id.end() ? nullptr : found->second;
    if (!rel || rel->external) {
      throw FileFormatError(path_, "工作表“" + entry->name + "”在工作簿关系中没有对应的部件");
    }
    if (rel->type == kRelWorksheet) {
      entry->content = ReadWorksheet(rel->target_part);
      if (!document.embedded_chart) {
        try {
          const std::string chart = FirstEmbeddedChart(rel->target_part);
          if (!chart.empty()) document.embedded_chart = EmbeddedChartSheet(entry->name, chart);
        } catch (const FileFormatError &e) {
          // A damaged drawing fails only a copy of its chart, never the reading of the cells.
          document.embedded_chart = std::make_shared<SheetEntry>();
          document.embedded_chart->name = "Chart 1";
          document.embedded_chart->content = OpaqueChartSheet{e.what()};
        }
      }
    } else if (rel->type == kRelChartsheet) {
      entry->content = ReadChartSheet(rel->target_part);
    } else {
      entry->content = OtherSheet{}; // dialog and macro sheets
    }
    document.sheets.push_back(std::move(entry));
    if (progress_) progress_(document.sheets.size(), info.sheets.size());
  }
  return document;
}

Worksheet PackageReader::ReadWorksheet(const std::string &part) {
  // Read by local names, a Strict worksheet part as it is: by a side reader, or here when none
  // did. Counted against the total read here either way, in order.
  std::optional<WorksheetCells> prefetched;
  if (prefetch_) prefetched = prefetch_->Take(worksheets_read_++);
  WorksheetCells read;
  if (prefetched) {
    zip_.Account(part);
    read = std::move(*prefetched);
  } else {
    read = ReadWorksheetPart(
        zip_, part, WorksheetSource{shared_strings_, styles_, dates_, path_, part, recalculate_},
        part_buffer_);
  }
  Worksheet sheet;
  sheet.cells = std::move(read.cells);
  sheet.styles = std::move(read.styles);
  sheet.formulas_without_result = read.formulas_without_result;
  sheet.formula_texts = std::move(read.formula_texts);
  sheet.stale_formulas = std::move(read.stale_formulas);
  cells_read_ += sheet.cells.size();
  if (cells_read_ > kMaxCellsPerWorkbook) {
    throw FileFormatError(path_, "工作簿的单元格过多（超过 " +
                                     std::to_string(kMaxCellsPerWorkbook) + " 个）");
  }
  // Sorted, and a position written twice keeps its last value, as a reader overwriting in file
  // order would.
  if (!InCellOrder(sheet.cells)) {
    std::vector<Cell> kept;
    std::vector<std::uint32_t> kept_styles;
    for (std::size_t i : KeptCellOrder(sheet.cells)) {
      kept.push_back(std::move(sheet.cells[i]));
      kept_styles.push_back(sheet.styles[i]);
    }
    sheet.cells = std::move(kept);
    sheet.styles = std::move(kept_styles);
  }
  return sheet;
}

std::vector<PackagePart> PackageReader::ReadLinkedParts(const std::string &first,
                                                        const std::string &owner,
                                                        std::optional<std::size_t> &chart) {
  std::vector<PackagePart> parts;
  std::map<std::string, std::size_t> index; // part name → position in parts
  std::vector<std::string> queue{first};
  index[first] = 0;
  parts.push_back(PackagePart{first, types_.TypeOf(first), {}, {}});
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::string name = queue[next];
    const std::size_t self = index[name];
    parts[self].data = ReadPart(name);
    chart_sheet_part_bytes_ += parts[self].data.size();
    if (chart_sheet_part_bytes_ > kMaxChartSheetPartBytes) {
      throw FileFormatError(path_, "图表工作表引用的部件总量过大（超过 " +
                                       std::to_string(kMaxChartSheetPartBytes >> 20) + " MB）");
    }
    for (const Relationship &rel : RelationshipsOf(name)) {
      PartLink link{rel.id, rel.type, rel.external, rel.external ? rel.target : "", 0};
      if (!rel.external) {
        if (rel.target_part.empty() || !zip_.Has(rel.target_part)) {
          throw FileFormatError(path_, "部件 " + name + " 引用的部件“" + rel.target + "”不存在");
        }
        auto [it, added] = index.emplace(rel.target_part, parts.size());
        if (added) {
          if (parts.size() >= kMaxPartsPerChartSheet) {
            throw FileFormatError(path_, owner + " 引用的部件过多");
          }
          parts.push_back(PackagePart{rel.target_part, types_.TypeOf(rel.target_part), {}, {}});
          queue.push_back(rel.target_part);
        }
        link.part = it->second;
        if (rel.type == kRelChart && !chart) chart = it->second;
      }
      parts[self].links.push_back(std::move(link));
    }
  }
  return parts;
}

SheetContent PackageReader::ReadChartSheet(const std::string &part) {
  std::optional<std::size_t> chart;
  std::vector<PackagePart> parts = ReadLinkedParts(part, "图表工作表 " + part, chart);
  if (!chart) return OpaqueChartSheet{};
  PackagePart &chart_part = parts[*chart];
  std::optional<ChartPart> edited;
  try {
    edited.emplace(chart_part.data, chart_part.name);
  } catch (const FileFormatError &e) {
    throw FileFormatError(path_, "图表部件 " + chart_part.name + " 无效：" + e.problem());
  }
  chart_part.data.clear(); // written from the chart from now on
  chart_part.data.shrink_to_fit();
  return ChartSheet{std::move(parts), *chart, std::move(*edited), {}, {}};
}

std::string PackageReader::FirstEmbeddedChart(const std::string &worksheet_part) {
  const std::vector<Relationship> rels = RelationshipsOf(worksheet_part);
  const Relationship *drawing = FindRelationship(rels, kRelDrawing);
  if (!drawing || drawing->external || !zip_.Has(drawing->target_part)) return "";
  std::string xml = ReadPart(drawing->target_part);
  pugi::xml_document document;
  ParseXmlPart(document, xml, path_, drawing->target_part);
  // The graphic frames in drawing order, those inside groups included, walked without recursion.
  const std::vector<Relationship> drawing_rels = RelationshipsOf(drawing->target_part);
  const pugi::xml_node root = document.document_element();
  for (pugi::xml_node node = root.first_child(); node;) {
    if (LocalName(node) == "chart" && LocalName(node.parent()) == "graphicData") {
      const Relationship *chart = FindRelationshipById(drawing_rels, Attribute(node, "id").value());
      if (chart && !chart->external && chart->type == kRelChart && zip_.Has(chart->target_part)) {
        return chart->target_part;
      }
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling())
      node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return "";
}

std::shared_ptr<SheetEntry> PackageReader::EmbeddedChartSheet(const std::string &worksheet_name,
                                                              const std::string &chart_part) {
  auto entry = std::make_shared<SheetEntry>();
  entry->name = "Chart 1";
  try {
    std::optional<std::size_t> unused;
    std::vector<PackagePart> parts = ReadLinkedParts(chart_part, "图表部件 " + chart_part, unused);
    std::optional<ChartPart> chart;
    try {
      chart.emplace(parts.front().data, chart_part);
    } catch (const FileFormatError &e) {
      throw FileFormatError(path_, "图表部件 " + chart_part + " 无效：" + e.problem());
    }
    parts.front().data.clear(); // written from the chart from now on
    ChartSheet sheet = ChartSheetShowing(std::move(parts), std::move(*chart));
    sheet.embedded_in = worksheet_name;
    entry->content = std::move(sheet);
  } catch (const FileFormatError &e) {
    // A workbook is still read when a chart in one of its worksheets is damaged; only a copy of
    // that chart fails.
    entry->content = OpaqueChartSheet{e.what()};
  }
  return entry;
}

} // namespace

Document ReadXlsxFile(const std::string &path, const SheetReadProgress &progress) {
  return PackageReader(path, progress).Read();
}

Document ReadXlsxBytes(std::shared_ptr<const std::string> bytes, const std::string &path) {
  return PackageReader(std::move(bytes), path).Read();
}

} // namespace trevallo::workbook
