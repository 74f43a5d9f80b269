#include "workbook/formula/recalculation.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "workbook/formula/formula_evaluator.h"

namespace trevallo::workbook {

namespace {

enum class State : std::uint8_t { Waiting, Computing, Done, Failed };

std::uint64_t Key(std::uint32_t row, std::uint32_t column) {
  return std::uint64_t{row} << 16 | column;
}

bool Before(const StaleFormula &a, const StaleFormula &b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// A worksheet's stale formula cells and how far their computing has come.
struct SheetFormulas {
  Worksheet *sheet = nullptr; // null for a sheet that is no worksheet
  std::string name;
  std::unordered_map<std::uint64_t, std::size_t> index; // position → stale_formulas index
  std::vector<State> states;
  std::vector<CellValue> values;
  std::vector<std::string> causes;
  // Each text read once: its tree, or why it cannot be read.
  std::unordered_map<std::uint32_t, std::shared_ptr<const FormulaNode>> trees;
  std::unordered_map<std::uint32_t, std::string> unreadable;
  std::unordered_set<std::uint32_t> shared_texts; // the texts of more than one cell
};

class WorkbookCells : public FormulaCells {
public:
  explicit WorkbookCells(Document &document) : document_(document) {
    for (const auto &entry : document.sheets) {
      SheetFormulas &formulas = sheets_.emplace_back();
      formulas.name = entry->name;
      formulas.sheet = entry->worksheet();
      if (!formulas.sheet) continue;
      std::vector<StaleFormula> &stale = formulas.sheet->stale_formulas;
      // In position order, a position given twice keeping its last, as the cells are kept.
      std::stable_sort(stale.begin(), stale.end(), Before);
      for (std::size_t i = 0; i + 1 < stale.size(); ++i) {
        if (!Before(stale[i], stale[i + 1])) stale[i].text = kDropped;
      }
      std::erase_if(stale, [](const StaleFormula &f) { return f.text == kDropped; });
      std::unordered_set<std::uint32_t> seen;
      for (std::size_t i = 0; i < stale.size(); ++i) {
        formulas.index.emplace(Key(stale[i].row, stale[i].column), i);
        if (!seen.insert(stale[i].text).second) formulas.shared_texts.insert(stale[i].text);
      }
      formulas.states.assign(stale.size(), State::Waiting);
      formulas.values.resize(stale.size());
      formulas.causes.resize(stale.size());
    }
  }

  void ComputeAll();
  void Apply();

  std::int64_t SheetNamed(const std::string &name) override {
    const auto sheet = document_.SheetNamed(name);
    if (!sheet || !sheet->worksheet()) return -1;
    return document_.PositionOf(*sheet);
  }

  CellValue Value(std::int64_t sheet, std::uint32_t row, std::uint32_t column) override {
    CountRead();
    SheetFormulas &formulas = sheets_.at(static_cast<std::size_t>(sheet));
    if (!formulas.sheet) return CellError::Ref;
    const auto stale = formulas.index.find(Key(row, column));
    if (stale != formulas.index.end()) return Compute(formulas, sheet, stale->second);
    const Cell *cell = formulas.sheet->Find(row, column);
    return cell ? cell->value : CellValue();
  }

  void ForEach(std::int64_t sheet, const CellArea &area,
               const std::function<void(const CellValue &)> &visit) override {
    SheetFormulas &formulas = sheets_.at(static_cast<std::size_t>(sheet));
    if (!formulas.sheet) return;
    formulas.sheet->ForEachIn(area.first_row, area.last_row, area.first_column, area.last_column,
                              [&](const Cell &cell) {
                                CountRead();
                                if (!formulas.index.contains(Key(cell.row, cell.column)))
                                  visit(cell.value);
                              });
    const std::vector<StaleFormula> &stale = formulas.sheet->stale_formulas;
    StaleFormula first;
    first.row = area.first_row;
    for (auto it = std::lower_bound(stale.begin(), stale.end(), first, Before);
         it != stale.end() && it->row <= area.last_row; ++it) {
      CountRead();
      if (it->column < area.first_column || it->column > area.last_column) continue;
      visit(Compute(formulas, sheet, static_cast<std::size_t>(it - stale.begin())));
    }
  }

private:
  static constexpr std::uint32_t kDropped = StaleFormula::kNoText - 1;
  // Cells read by all formulas together: some seconds of work. Far more is a workbook of many
  // formulas each over whole columns (quadratic), which would otherwise run for hours.
  static constexpr std::uint64_t kMaxCellReads = std::uint64_t{1} << 28;
  void CountRead() {
    if (++reads_ > kMaxCellReads) throw FormulaError("工作簿中公式的计算量过大");
  }
  static constexpr std::size_t kMaxWaiting = std::size_t{1} << 16;

  // A text's tree; kept for the next cell only when several cells share the text (a shared
  // formula's), so that a sheet of distinct formulas holds one tree at a time, not all.
  std::shared_ptr<const FormulaNode> Tree(SheetFormulas &formulas, std::uint32_t text) {
    if (text == StaleFormula::kNoText)
      throw FormulaError(
          "不支持此类公式（多个单元格的数组公式、模拟运算表，或无法转换的旧版公式）");
    if (const auto found = formulas.trees.find(text); found != formulas.trees.end())
      return found->second;
    if (const auto bad = formulas.unreadable.find(text); bad != formulas.unreadable.end())
      throw FormulaError(bad->second);
    try {
      auto tree =
          std::make_shared<const FormulaNode>(ParseFormula(formulas.sheet->formula_texts.at(text)));
      if (formulas.shared_texts.contains(text)) formulas.trees.emplace(text, tree);
      return tree;
    } catch (const FormulaError &e) {
      formulas.unreadable.emplace(text, e.cause());
      throw;
    }
  }

  CellValue Compute(SheetFormulas &formulas, std::int64_t sheet, std::size_t i) {
    const StaleFormula &formula = formulas.sheet->stale_formulas[i];
    switch (formulas.states[i]) {
    case State::Done: return formulas.values[i];
    case State::Failed:
      throw FormulaError("引用的单元格 " + CellName(formulas, formula) + " 无法计算");
    case State::Computing: throw FormulaError("循环引用");
    case State::Waiting: break;
    }
    formulas.states[i] = State::Computing;
    try {
      const std::shared_ptr<const FormulaNode> tree = Tree(formulas, formula.text);
      const FormulaPlace place{
          sheet,          formula.row, formula.column, formula.row_shift, formula.column_shift,
          document_.dates};
      formulas.values[i] = EvaluateFormula(*tree, place, *this, depth_);
      formulas.states[i] = State::Done;
      return formulas.values[i];
    } catch (const FormulaDepthError &) {
      formulas.states[i] = State::Waiting; // computed later, once the cells it reaches are
      // The first cell to see the error is the innermost: where the next attempt starts.
      if (!frontier_) frontier_.emplace(static_cast<std::size_t>(sheet), i);
      throw;
    } catch (const FormulaError &e) {
      formulas.states[i] = State::Failed;
      formulas.causes[i] = e.cause();
      throw;
    }
  }

  static std::string CellName(const SheetFormulas &formulas, const StaleFormula &formula) {
    return "“" + formulas.name + "”!" + ColumnLetters(formula.column) +
           std::to_string(formula.row + 1);
  }

  Document &document_;
  std::vector<SheetFormulas> sheets_;
  std::size_t depth_ = 0;
  std::uint64_t reads_ = 0;
  std::optional<std::pair<std::size_t, std::size_t>> frontier_; // sheet and index
};

void WorkbookCells::ComputeAll() {
  // In sheet and row order, so that a column whose each cell builds on the one above nests one
  // level. A cell that nests too deep waits while the cell the limit was met at is computed
  // first, and so on down the chain: each step goes kMaxEvaluationDepth levels further.
  for (std::size_t s = 0; s < sheets_.size(); ++s) {
    for (std::size_t i = 0; i < sheets_[s].states.size(); ++i) {
      std::vector<std::pair<std::size_t, std::size_t>> waiting{{s, i}};
      while (!waiting.empty()) {
        const auto [sheet, index] = waiting.back();
        frontier_.reset();
        try {
          Compute(sheets_[sheet], static_cast<std::int64_t>(sheet), index);
          waiting.pop_back();
        } catch (const FormulaDepthError &e) {
          // A cell deep on its own, or a chain no step shortens, gives no value.
          if (!frontier_ || *frontier_ == waiting.back() || waiting.size() > kMaxWaiting) {
            sheets_[sheet].states[index] = State::Failed;
            sheets_[sheet].causes[index] = e.cause();
            waiting.pop_back();
          } else {
            waiting.push_back(*frontier_);
          }
        } catch (const FormulaError &) {
          waiting.pop_back(); // told among its problems
        }
      }
    }
  }
}

// The computed values into the cells; a cell that gave none keeps no value.
void WorkbookCells::Apply() {
  for (SheetFormulas &formulas : sheets_) {
    if (!formulas.sheet) continue;
    Worksheet &sheet = *formulas.sheet;
    std::vector<Cell> added;
    sheet.formula_problems.clear();
    for (std::size_t i = 0; i < sheet.stale_formulas.size(); ++i) {
      StaleFormula &formula = sheet.stale_formulas[i];
      const bool done = formulas.states[i] == State::Done;
      if (!done)
        sheet.formula_problems.push_back({formula.row, formula.column, formulas.causes[i]});
      CellValue value = done ? formulas.values[i] : CellValue();
      const bool is_date = formula.is_date && std::holds_alternative<double>(value);
      auto it = std::lower_bound(sheet.cells.begin(), sheet.cells.end(), formula,
                                 [](const Cell &c, const StaleFormula &f) {
                                   return c.row != f.row ? c.row < f.row : c.column < f.column;
                                 });
      if (it != sheet.cells.end() && it->row == formula.row && it->column == formula.column) {
        formula.result_changed = !(it->value == value);
        it->value = std::move(value);
        it->is_date = is_date;
      } else if (done) {
        formula.result_changed = true;
        added.emplace_back(formula.row, formula.column, std::move(value), is_date);
      }
    }
    sheet.formulas_without_result = 0; // each is computed now, or told among the problems
    if (added.empty()) continue;
    if (sheet.number_formats.empty() && sheet.looks.empty()) {
      const std::size_t before = sheet.cells.size();
      sheet.cells.insert(sheet.cells.end(), std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
      std::inplace_merge(sheet.cells.begin(),
                         sheet.cells.begin() + static_cast<std::ptrdiff_t>(before),
                         sheet.cells.end(), [](const Cell &a, const Cell &b) {
                           return a.row != b.row ? a.row < b.row : a.column < b.column;
                         });
      continue;
    }
    // A legacy worksheet's formula cells are all among its cells already; should one not be, it
    // goes in with its neighbours' parallel entries kept in step.
    for (Cell &cell : added) {
      const auto at =
          std::lower_bound(sheet.cells.begin(), sheet.cells.end(), cell,
                           [](const Cell &a, const Cell &b) {
                             return a.row != b.row ? a.row < b.row : a.column < b.column;
                           }) -
          sheet.cells.begin();
      sheet.cells.insert(sheet.cells.begin() + at, std::move(cell));
      if (!sheet.number_formats.empty())
        sheet.number_formats.insert(sheet.number_formats.begin() + at, std::string());
      if (!sheet.looks.empty()) sheet.looks.insert(sheet.looks.begin() + at, 0);
    }
  }
}

} // namespace

void ComputeStaleFormulas(Document &document) {
  WorkbookCells cells(document);
  cells.ComputeAll();
  cells.Apply();
}

} // namespace trevallo::workbook
