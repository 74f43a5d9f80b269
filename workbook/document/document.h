// A workbook in memory: its sheets in order (worksheets with their cells, chart sheets with every
// part they use) and what is needed to write it again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "workbook/drawingml/chart_part.h"
#include "workbook/model/cell_look.h"
#include "workbook/model/cell_value.h"
#include "workbook/model/formula_cell.h"
#include "workbook/model/sheet_look.h"

namespace trevallo::workbook {

enum class SheetKind { Worksheet, Chart, Other };

struct Worksheet {
  std::vector<Cell> cells; // sorted by row, then column; one per position
  // Number format code of each cell (parallel to `cells`, "" for General); kept only for a
  // workbook read from a legacy file, whose formats are written again from it.
  std::vector<std::string> number_formats;
  // Of a workbook read from a package: each cell's cell format (an index into
  // Document::style_formats), parallel to `cells`.
  std::vector<std::uint32_t> styles;
  // Formula cells whose file holds no result (as openpyxl saves them), as the reader counts
  // them; they are not among `cells` until computed, and the count is 0 once they are.
  std::size_t formulas_without_result = 0;
  // The formula cells whose saved results are not trusted (by row, then column), with the texts
  // they point into; the reading computes them (workbook/formula/recalculation.h), puts each
  // value in `cells` and tells in `formula_problems` the cells that gave none.
  std::vector<std::string> formula_texts;
  std::vector<StaleFormula> stale_formulas;
  std::vector<FormulaProblem> formula_problems;
  // Of a workbook read from a legacy file: each cell's look (an index into
  // Document::cell_looks, parallel to `cells`) and what the sheet shows beyond its cells.
  std::vector<std::uint16_t> looks;
  SheetLook look;

  // The cells inside rows first_row..last_row (0-based, inclusive) and the column range.
  template <class Visit>
  void ForEachIn(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t first_column,
                 std::uint32_t last_column, Visit &&visit) const;
  // The last row (0-based) holding a value in the columns, or -1 when they are empty.
  std::int64_t LastRowOf(std::uint32_t first_column, std::uint32_t last_column) const;
  const Cell *Find(std::uint32_t row, std::uint32_t column) const;
};

// One part of a package and the relationships it holds.
struct PartLink {
  std::string id;
  std::string type;
  bool external = false;
  std::string external_target; // for external links
  std::size_t part = 0;        // index into ChartSheet::parts for internal links
};

struct PackagePart {
  std::string name; // its name where it was read
  std::string content_type;
  std::string data;
  std::vector<PartLink> links;
};

// A chart sheet with every part it uses, as read from its package: parts[0] is the chartsheet
// part, then its drawing, the chart, the chart's style and colour parts, and so on.
struct ChartSheet {
  std::vector<PackagePart> parts;
  std::size_t chart_index = 0; // the part holding the chart; written from `chart`
  ChartPart chart;
  // What a copy of this chart does not carry over from the file it was read from, for the log.
  std::vector<std::string> notes;
  // The worksheet that held the chart, for a chart that was embedded in one; empty otherwise.
  std::string embedded_in;
};

// A chart sheet the engine keeps in its place but cannot copy or write anew: one of a legacy
// workbook, or one of a package that has no chart part. It counts among the chart sheets.
struct OpaqueChartSheet {
  std::string problem; // why, in words for the user, where it is known
};

// A dialog or macro sheet: kept in its place, never counted.
struct OtherSheet {};

using SheetContent = std::variant<Worksheet, ChartSheet, OpaqueChartSheet, OtherSheet>;

enum class SheetVisibility { Visible, Hidden, VeryHidden };

struct SheetEntry {
  std::string name;
  SheetContent content;
  // The sheet's relationship id in the workbook part it was read from; empty for a sheet added
  // since, or for a workbook read from a legacy file.
  std::string source_rel_id;
  // Written for the sheets of a legacy workbook; the sheets of a package keep their own entry.
  SheetVisibility visibility = SheetVisibility::Visible;

  SheetKind kind() const;
  // The content, or null when the sheet holds other content.
  const Worksheet *worksheet() const { return std::get_if<Worksheet>(&content); }
  Worksheet *worksheet() { return std::get_if<Worksheet>(&content); }
  const ChartSheet *chart_sheet() const { return std::get_if<ChartSheet>(&content); }
  ChartSheet *chart_sheet() { return std::get_if<ChartSheet>(&content); }
};

enum class DocumentOrigin { Ooxml, Legacy };

// The sheets of a document by the key of their names (SheetNameKey), so that finding a sheet by
// name takes the same time in a workbook of 5000 sheets as in one of 5. Built when first asked
// after `sheets` changed size; a hit is checked against the sheet's name as it is now. Lookups
// may come from several threads; a copy starts empty (its document's entries may be its own).
class SheetNameIndex {
public:
  using Sheets = std::vector<std::shared_ptr<SheetEntry>>;
  SheetNameIndex() = default;
  SheetNameIndex(const SheetNameIndex &) {}
  SheetNameIndex &operator=(const SheetNameIndex &);

  std::shared_ptr<SheetEntry> Find(const Sheets &sheets, const std::string &name) const;
  bool Taken(const Sheets &sheets, const std::string &name, const SheetEntry *except) const;
  // Keep the index in step with a change made to `sheets` (already made).
  void Added(const Sheets &sheets, const std::shared_ptr<SheetEntry> &sheet);
  void Renamed(const Sheets &sheets, const std::shared_ptr<SheetEntry> &sheet,
               const std::string &old_name);
  void Removed(const Sheets &sheets, const std::string &name);

private:
  std::shared_ptr<SheetEntry> FindLocked(const Sheets &sheets, const std::string &key) const;
  void Rebuild(const Sheets &sheets) const;

  mutable std::mutex mutex_;
  mutable std::unordered_map<std::string, std::weak_ptr<SheetEntry>> by_key_;
  mutable std::size_t indexed_ = 0; // sheets.size() when the index was last in step
  mutable bool built_ = false;
  mutable bool duplicates_ = false; // two sheets share a name: lookups scan instead
};

// Where the last sheet of one kind asked for by number was found: a run asks for chart 1, 2, 3, …
// in turn, each then found from the last instead of from the first sheet. Kept in step with
// InsertSheet; any other change of `sheets` in size sends the next search from the first sheet
// (a sheet's content never changes kind while it is in a document).
class SheetCursor {
public:
  using Sheets = std::vector<std::shared_ptr<SheetEntry>>;
  explicit SheetCursor(SheetKind kind) : kind_(kind) {}
  SheetCursor(const SheetCursor &other) : kind_(other.kind_) {}
  SheetCursor &operator=(const SheetCursor &);

  std::shared_ptr<SheetEntry> Nth(const Sheets &sheets, std::size_t index) const;
  void Inserted(const Sheets &sheets, std::size_t position); // after the insertion
  void Forget();                                             // the next search starts anew

private:
  SheetKind kind_;
  mutable std::mutex mutex_;
  mutable bool valid_ = false;
  mutable std::size_t size_ = 0, index_ = 0, position_ = 0; // sheets[position_] is number index_
  mutable const SheetEntry *entry_ = nullptr;
};

struct Document {
  std::string path;
  DocumentOrigin origin = DocumentOrigin::Ooxml;
  DateSystem dates = DateSystem::Date1900;
  std::vector<std::shared_ptr<SheetEntry>> sheets;
  // Of a package: the workbook part and its content type (workbook, template, macro-enabled).
  std::string workbook_part;
  std::string workbook_content_type;
  // The first chart embedded in a worksheet (the first worksheet holding one), made a chart sheet
  // of its own that is not among `sheets`: what Charts(1) gives for a workbook without chart
  // sheets. Null when no worksheet holds a chart; opaque (saying why) when it cannot be read.
  std::shared_ptr<SheetEntry> embedded_chart;
  // Of a package: its bytes as they were read. Saving copies the parts left alone from these,
  // never from the file at `path`, which may have been changed, replaced or moved since.
  std::shared_ptr<const std::string> source_bytes;
  // Of a package saved as Strict Open XML: its parts were read, and are written, as the
  // transitional parts they stand for.
  bool source_strict = false;
  // Of a package: the number format code of each cell format ("" for General), as worksheets'
  // `styles` index them.
  std::vector<std::string> style_formats;
  // The workbook's structure is protected: no sheet may be added, moved or renamed.
  bool structure_locked = false;
  // Of a workbook read from a legacy file: its cell looks, its defined names (each local one with
  // the sheet it belongs to) and what of it could not be read, for the user to be told.
  std::vector<CellLook> cell_looks;
  std::vector<NamedCellStyle> cell_styles; // named styles other than Normal, as `style` counts
  struct Name {
    DefinedName name;
    std::shared_ptr<const SheetEntry> sheet; // null for a name of the workbook
  };
  std::vector<Name> defined_names;
  std::vector<std::string> not_carried_over;

  // Changing the sheets through these keeps SheetNamed and NameTaken in constant time; `sheets`
  // changed in size otherwise is indexed again when next looked up, but a sheet renamed by
  // assigning its name is found under its new name only once RenameSheet is used.
  void InsertSheet(std::size_t position, std::shared_ptr<SheetEntry> sheet);
  void RenameSheet(const std::shared_ptr<SheetEntry> &sheet, std::string name);
  void EraseSheet(std::size_t position);

  std::size_t WorksheetCount() const;
  std::size_t ChartCount() const;
  std::shared_ptr<SheetEntry> WorksheetAt(std::size_t index) const; // from 0
  std::shared_ptr<SheetEntry> ChartAt(std::size_t index) const;     // from 0, among chart sheets
  std::shared_ptr<SheetEntry> SheetNamed(const std::string &name) const; // case ignored
  std::ptrdiff_t PositionOf(const SheetEntry &sheet) const;              // -1 when not here
  bool NameTaken(const std::string &name, const SheetEntry *except = nullptr) const;

private:
  SheetNameIndex names_;
  SheetCursor worksheets_{SheetKind::Worksheet};
  SheetCursor charts_{SheetKind::Chart};
};

// ---- inline template
template <class Visit>
void Worksheet::ForEachIn(std::uint32_t first_row, std::uint32_t last_row,
                          std::uint32_t first_column, std::uint32_t last_column,
                          Visit &&visit) const {
  auto it = std::lower_bound(cells.begin(), cells.end(), first_row,
                             [](const Cell &c, std::uint32_t row) { return c.row < row; });
  for (; it != cells.end() && it->row <= last_row; ++it) {
    if (it->column >= first_column && it->column <= last_column) visit(*it);
  }
}

} // namespace trevallo::workbook
