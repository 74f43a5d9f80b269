#include "workbook/xlsx/xlsx_writer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>

#include "workbook/model/errors.h"
#include "workbook/opc/content_types.h"
#include "workbook/opc/package_path.h"
#include "workbook/opc/package_writer.h"
#include "workbook/opc/relationships.h"
#include "workbook/opc/strict_names.h"
#include "workbook/opc/zip_reader.h"
#include "workbook/text/ascii_case.h"
#include "workbook/text/file_path.h"
#include "workbook/xlsx/app_properties_writer.h"
#include "workbook/xlsx/chart_sheet_writer.h"
#include "workbook/xlsx/comments_writer.h"
#include "workbook/xlsx/styles_appender.h"
#include "workbook/xlsx/workbook_part_writer.h"
#include "workbook/xlsx/worksheet_results.h"
#include "workbook/xlsx/worksheet_writer.h"

namespace trevallo::workbook {

namespace {

inline constexpr const char *kRelVbaProject =
    "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
inline constexpr const char *kRelHyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

// The type of the workbook part follows the file's extension: Excel refuses to open an .xlsm
// whose workbook part is not macro-enabled, with or without macros in it.
const char *MainContentType(const std::string &path) {
  return EndsWithIgnoringAsciiCase(path, ".xlsm") ? kTypeMacroWorkbook : kTypeWorkbook;
}

void CheckWritable(const Document &document, const std::string &path) {
  for (const auto &sheet : document.sheets) {
    // A sheet of the package being edited stays as it is; only the others are written anew.
    if (!sheet->source_rel_id.empty()) continue;
    if (std::holds_alternative<OtherSheet>(sheet->content)) {
      throw SaveError(path, "工作表“" + sheet->name + "”的类型无法写入 .xlsx");
    }
  }
}

// Adds the parts of a new chart sheet, with its workbook relationship and content types.
std::string AddChartSheet(const ChartSheet &chart, const std::string &workbook_part,
                          PartNames &names, std::vector<Relationship> &workbook_rels,
                          RelationshipIds &ids, ContentTypes &types, PackageWriter &package) {
  std::vector<OutputPart> parts = ChartSheetOutput(chart, names);
  Relationship rel;
  rel.id = ids.Take();
  rel.type = kRelChartsheet;
  rel.target = RelativeTarget(workbook_part, parts.front().name);
  workbook_rels.push_back(rel);
  for (OutputPart &part : parts) {
    if (!part.content_type.empty()) types.SetOverride(part.name, part.content_type);
    package.Put(part.name, std::move(part.data));
  }
  return rel.id;
}

// The package's styles, with what the worksheets added to it use: made on the first one, written
// back once every sheet is placed.
class AddedSheetStyles {
public:
  AddedSheetStyles(const Document &document,
                   const std::function<std::string(const std::string &)> &read,
                   const ZipReader &source, std::vector<Relationship> &workbook_rels,
                   RelationshipIds &ids, PartNames &names, ContentTypes &types)
      : document_(document), read_(read), source_(source), workbook_rels_(workbook_rels), ids_(ids),
        names_(names), types_(types) {}

  StylesAppender &Styles() {
    if (styles_) return *styles_;
    const Relationship *rel = FindRelationship(workbook_rels_, kRelStyles);
    if (rel && !rel->external && source_.Has(rel->target_part)) {
      part_ = rel->target_part;
      styles_.emplace(read_(part_), document_.path, part_);
    } else {
      part_ = names_.Allocate("xl/styles.xml");
      workbook_rels_.push_back(Relationship{
          ids_.Take(), kRelStyles, RelativeTarget(document_.workbook_part, part_), "", false});
      types_.SetOverride(part_, kTypeStyles);
      styles_.emplace("", document_.path, part_);
    }
    return *styles_;
  }
  void Write(PackageWriter &package) {
    if (styles_) package.Put(part_, styles_->ToXml());
  }

private:
  const Document &document_;
  const std::function<std::string(const std::string &)> &read_;
  const ZipReader &source_;
  std::vector<Relationship> &workbook_rels_;
  RelationshipIds &ids_;
  PartNames &names_;
  ContentTypes &types_;
  std::optional<StylesAppender> styles_;
  std::string part_;
};

// Adds the part of a new worksheet, with its workbook relationship and content type.
std::string AddWorksheet(const Worksheet &sheet, const std::vector<CellLook> &looks,
                         const std::string &workbook_part, PartNames &names,
                         std::vector<Relationship> &workbook_rels, RelationshipIds &ids,
                         ContentTypes &types, AddedSheetStyles &styles, PackageWriter &package) {
  const std::string part = names.Allocate("xl/worksheets/sheet1.xml");
  Relationship rel;
  rel.id = ids.Take();
  rel.type = kRelWorksheet;
  rel.target = RelativeTarget(workbook_part, part);
  workbook_rels.push_back(rel);
  types.SetOverride(part, kTypeWorksheet);
  package.Put(part, AddedWorksheetXml(sheet, looks, styles.Styles()));
  return rel.id;
}

// A worksheet part's relationship ids count from rId1 in the order they are added.
std::string SheetRelId(const std::vector<Relationship> &rels) {
  return "rId" + std::to_string(rels.size() + 1);
}

// One external relationship per hyperlink with a target outside the workbook; the ids,
// parallel to `links` ("" for a link to a place in the workbook).
std::vector<std::string> HyperlinkRelationships(const std::vector<Hyperlink> &links,
                                                std::vector<Relationship> &rels) {
  std::vector<std::string> ids;
  ids.reserve(links.size());
  for (const Hyperlink &link : links) {
    if (link.target.empty()) {
      ids.emplace_back();
      continue;
    }
    ids.push_back(SheetRelId(rels));
    rels.push_back(Relationship{ids.back(), kRelHyperlink, link.target, "", true});
  }
  return ids;
}

std::vector<std::string> NamesOf(const Document &document, SheetKind kind) {
  std::vector<std::string> names;
  for (const auto &sheet : document.sheets) {
    if (sheet->kind() == kind) names.push_back(sheet->name);
  }
  return names;
}

// The worksheets whose formula results the reading computed are written with those results.
template <class Read>
void PutComputedResults(const Document &document, const std::vector<Relationship> &workbook_rels,
                        const ZipReader &source, Read &read, PackageWriter &package) {
  for (const auto &sheet : document.sheets) {
    const Worksheet *worksheet = sheet->worksheet();
    if (!worksheet || !HasChangedResults(*worksheet) || sheet->source_rel_id.empty()) continue;
    const Relationship *rel = FindRelationshipById(workbook_rels, sheet->source_rel_id);
    if (!rel || rel->external || !source.Has(rel->target_part)) continue;
    package.Put(rel->target_part, WorksheetWithComputedResults(read(rel->target_part), *worksheet,
                                                               document.path, rel->target_part));
  }
}

void WriteEditedPackage(const Document &document, const std::string &path) {
  // The source package as it was read, for the few parts that change; the others are copied
  // from it as they are stored.
  if (!document.source_bytes) throw SaveError(path, "源文件的内容未保留，无法保存");
  std::optional<ZipReader> source;
  try {
    source.emplace(document.source_bytes, document.path);
  } catch (const FileFormatError &e) {
    throw SaveError(path, "无法再次读取源文件：" + e.problem());
  }
  const std::function<std::string(const std::string &)> read = [&](const std::string &name) {
    try {
      std::string xml = source->Read(name);
      return document.source_strict ? TransitionalPart(xml, document.path, name) : xml;
    } catch (const FileFormatError &e) {
      throw SaveError(path, "无法再次读取源文件：" + e.problem());
    }
  };
  std::string types_xml = read("[Content_Types].xml");
  ContentTypes types(types_xml, document.path);
  // The relationships parts of the new chart sheets are typed by their extension, which a package
  // that types each of its own by an override may not declare.
  if (!types.HasDefault("rels")) types.SetDefault("rels", kTypeRelationships);
  const std::string workbook_rels_part = RelationshipsPartName(document.workbook_part);
  std::vector<Relationship> workbook_rels;
  if (source->Has(workbook_rels_part)) {
    std::string xml = read(workbook_rels_part);
    workbook_rels = ParseRelationships(xml, document.workbook_part, document.path);
  }

  PackageWriter package(path, *document.source_bytes);
  PartNames names;
  for (const std::string &name : source->names())
    names.Reserve(name);
  // A Strict package is written as the transitional one it stands for: each of its XML parts
  // under transitional names (the parts changed below replace theirs).
  if (document.source_strict) {
    for (const std::string &name : source->names()) {
      if (EndsWithIgnoringAsciiCase(name, ".xml") || EndsWithIgnoringAsciiCase(name, ".rels") ||
          types.TypeOf(name).find("xml") != std::string::npos) {
        package.Put(name, read(name));
      }
    }
  }

  // A workbook is written as a workbook, never as a template; macros only into .xlsm.
  const bool macros = document.workbook_content_type == kTypeMacroWorkbook ||
                      document.workbook_content_type == kTypeMacroTemplate;
  const bool keep_macros = macros && EndsWithIgnoringAsciiCase(path, ".xlsm");
  types.SetOverride(document.workbook_part, MainContentType(path));
  if (macros && !keep_macros) {
    for (auto it = workbook_rels.begin(); it != workbook_rels.end();) {
      if (it->type == kRelVbaProject) {
        package.Remove(it->target_part);
        types.RemoveOverride(it->target_part);
        it = workbook_rels.erase(it);
      } else {
        ++it;
      }
    }
  }

  RelationshipIds ids(workbook_rels);
  AddedSheetStyles added_styles(document, read, *source, workbook_rels, ids, names, types);
  std::vector<SheetPlacement> order;
  for (const auto &sheet : document.sheets) {
    SheetPlacement place;
    place.name = sheet->name;
    if (!sheet->source_rel_id.empty()) {
      place.existing = true;
      place.rel_id = sheet->source_rel_id;
    } else if (const Worksheet *worksheet = sheet->worksheet()) {
      place.rel_id = AddWorksheet(*worksheet, document.cell_looks, document.workbook_part, names,
                                  workbook_rels, ids, types, added_styles, package);
    } else {
      // Else only a chart sheet of our own is new in a package (copies of unreadable ones are
      // refused).
      if (!sheet->chart_sheet()) throw SaveError(path, "图表工作表“" + sheet->name + "”无法写入");
      place.rel_id = AddChartSheet(*sheet->chart_sheet(), document.workbook_part, names,
                                   workbook_rels, ids, types, package);
    }
    order.push_back(std::move(place));
  }
  added_styles.Write(package);
  package.Put(document.workbook_part,
              EditedWorkbookXml(read(document.workbook_part), order, document.path));
  PutComputedResults(document, workbook_rels, *source, read, package);
  package.Put(workbook_rels_part, RelationshipsXml(workbook_rels));

  // The titles of the extended properties follow the sheets.
  std::string package_rels_xml = source->Has("_rels/.rels") ? read("_rels/.rels") : "";
  if (!package_rels_xml.empty()) {
    const auto rels = ParseRelationships(package_rels_xml, "", document.path);
    const Relationship *app = FindRelationship(rels, kRelExtendedProperties);
    if (app && !app->external && source->Has(app->target_part)) {
      auto updated =
          UpdatedAppProperties(read(app->target_part), NamesOf(document, SheetKind::Worksheet),
                               NamesOf(document, SheetKind::Chart));
      if (updated) package.Put(app->target_part, std::move(*updated));
    }
  }
  package.Put("[Content_Types].xml", types.ToXml());
  package.Commit();
}

void WriteNewPackage(const Document &document, const std::string &path) {
  PackageWriter package(path);
  PartNames names;
  ContentTypes types;
  types.SetDefault("rels", kTypeRelationships);
  types.SetDefault("xml", "application/xml");
  const std::string workbook_part = "xl/workbook.xml";
  for (const char *fixed :
       {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
        "xl/styles.xml", "xl/sharedStrings.xml", "docProps/app.xml"}) {
    names.Reserve(fixed);
  }
  types.SetOverride(workbook_part, MainContentType(path));

  SharedStringTable strings;
  NumberFormatStyles styles;
  // Column widths count characters of the workbook's first font: it stays the first.
  if (!document.cell_looks.empty()) styles.SetDefaultFont(document.cell_looks.front().font);
  for (const NamedCellStyle &style : document.cell_styles)
    styles.AddNamedStyle(style);
  unsigned drawings = 0;
  std::vector<Relationship> workbook_rels;
  RelationshipIds ids(workbook_rels);
  std::vector<SheetPlacement> order;
  // Where each written sheet lands, for the local names; a sheet left out has none.
  std::unordered_map<const SheetEntry *, std::size_t> positions;
  for (const auto &sheet : document.sheets) {
    // A legacy chart sheet whose chart could not be read has nothing to write: it is left out,
    // and the reader has put it among what was not carried over.
    if (std::holds_alternative<OpaqueChartSheet>(sheet->content)) continue;
    positions.try_emplace(sheet.get(), order.size());
    SheetPlacement place;
    place.name = sheet->name;
    place.visibility = sheet->visibility;
    if (const Worksheet *worksheet = sheet->worksheet()) {
      const std::string part = names.Allocate("xl/worksheets/sheet1.xml");
      Relationship rel;
      rel.id = ids.Take();
      rel.type = kRelWorksheet;
      rel.target = RelativeTarget(workbook_part, part);
      workbook_rels.push_back(rel);
      types.SetOverride(part, kTypeWorksheet);
      std::vector<Relationship> sheet_rels;
      WorksheetLinks links;
      if (!worksheet->look.comments.empty()) {
        // The comments and the drawing that shows them, linked from the worksheet.
        const unsigned number = ++drawings;
        const std::string comments = names.Allocate("xl/comments1.xml");
        const std::string drawing = names.Allocate("xl/drawings/vmlDrawing1.vml");
        sheet_rels.push_back(Relationship{SheetRelId(sheet_rels), kRelComments,
                                          RelativeTarget(part, comments), "", false});
        links.comments_drawing = SheetRelId(sheet_rels);
        sheet_rels.push_back(Relationship{links.comments_drawing, kRelVmlDrawing,
                                          RelativeTarget(part, drawing), "", false});
        types.SetOverride(comments, kTypeComments);
        types.SetDefault("vml", kTypeVmlDrawing);
        package.Put(comments, CommentsXml(worksheet->look.comments));
        package.Put(drawing, CommentsVml(worksheet->look.comments, number));
      }
      links.hyperlinks = HyperlinkRelationships(worksheet->look.hyperlinks, sheet_rels);
      if (!sheet_rels.empty())
        package.Put(RelationshipsPartName(part), RelationshipsXml(sheet_rels));
      package.Put(part, WorksheetXml(*worksheet, document.cell_looks, strings, styles, links));
      place.rel_id = rel.id;
    } else {
      place.rel_id = AddChartSheet(*sheet->chart_sheet(), workbook_part, names, workbook_rels, ids,
                                   types, package);
    }
    order.push_back(std::move(place));
  }
  for (auto [part, type, rel_type, data] :
       {std::tuple{"xl/styles.xml", kTypeStyles, kRelStyles, styles.ToXml()},
        std::tuple{"xl/sharedStrings.xml", kTypeSharedStrings, kRelSharedStrings,
                   strings.ToXml()}}) {
    Relationship rel;
    rel.id = ids.Take();
    rel.type = rel_type;
    rel.target = RelativeTarget(workbook_part, part);
    workbook_rels.push_back(rel);
    types.SetOverride(part, type);
    package.Put(part, std::move(data));
  }
  if (order.empty()) throw SaveError(path, "工作簿中没有可写入的工作表");
  // Local names follow their sheets to where they are now.
  std::vector<DefinedName> defined;
  for (const Document::Name &name : document.defined_names) {
    DefinedName out = name.name;
    out.sheet.reset();
    if (name.sheet) {
      const auto position = positions.find(name.sheet.get());
      if (position == positions.end()) continue;
      out.sheet = position->second;
    }
    defined.push_back(std::move(out));
  }
  package.Put(workbook_part,
              NewWorkbookXml(order, document.dates == DateSystem::Date1904, defined));
  package.Put(RelationshipsPartName(workbook_part), RelationshipsXml(workbook_rels));
  package.Put("_rels/.rels", RelationshipsXml({Relationship{"rId1", kRelOfficeDocument,
                                                            workbook_part, "", false}}));
  package.Put("[Content_Types].xml", types.ToXml());
  package.Commit();
}

} // namespace

void WriteXlsxFile(const Document &document, const std::string &path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(PathFromUtf8(path), ignored)) {
    throw SaveError(path, "这是一个文件夹：请给出结果文件的路径（以 .xlsx 结尾）");
  }
  // Excel checks the format against the extension: a package named .xls or as a template is
  // refused or questioned when opened.
  if (!EndsWithIgnoringAsciiCase(path, ".xlsx") && !EndsWithIgnoringAsciiCase(path, ".xlsm")) {
    throw SaveError(path, "结果文件的扩展名须为 .xlsx（或含宏的 .xlsm）");
  }
  CheckWritable(document, path);
  try {
    if (document.origin == DocumentOrigin::Ooxml) {
      WriteEditedPackage(document, path);
    } else {
      WriteNewPackage(document, path);
    }
  } catch (const FileFormatError &e) {
    throw SaveError(path, e.what());
  }
}

} // namespace trevallo::workbook
