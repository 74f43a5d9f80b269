#include "embedded_spreadsheet_engine.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "base/date_serial.h"
#include "base/printf_number.h"
#include "workbook/embedded_engine.h"
#include "workbook/result_workbook.h"

#ifdef TREVALLO_WITH_RENDER
#include "render/result/chart_drawing_from_result.h"
#endif

namespace trevallo::ui {

namespace {

namespace wb = trevallo::workbook;

std::string Number(double value) { return PrintfNumber(value, 'g', 15); }

// A date serial as yyyy-mm-dd (with the time of day when it has one).
std::string DateText(double serial, wb::DateSystem dates) {
  if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return Number(serial);
  const double whole = std::floor(serial);
  const CivilDate day = DateOfSerial(whole, dates == wb::DateSystem::Date1904);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  std::string result = text;
  const long seconds = std::lround((serial - whole) * 86400);
  if (seconds > 0 && seconds < 86400) {
    std::snprintf(text, sizeof text, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    result += text;
  }
  return result;
}

std::string CellDisplay(const wb::Cell &cell, wb::DateSystem dates) {
  struct Visitor {
    const wb::Cell &cell;
    wb::DateSystem dates;
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(double value) const {
      return cell.is_date ? DateText(value, dates) : Number(value);
    }
    std::string operator()(const wb::CellText &text) const { return text.str(); }
    std::string operator()(bool value) const { return value ? "TRUE" : "FALSE"; }
    std::string operator()(wb::CellError error) const { return wb::CellErrorText(error); }
  };
  return std::visit(Visitor{cell, dates}, cell.value);
}

std::string FileName(const std::string &path) {
  const std::u8string name =
      std::filesystem::path(
          std::u8string(reinterpret_cast<const char8_t *>(path.data()), path.size()))
          .filename()
          .u8string();
  return std::string(reinterpret_cast<const char *>(name.data()), name.size());
}

class EmbeddedResult : public ResultDocument {
public:
  explicit EmbeddedResult(wb::ResultWorkbook workbook)
      : workbook_(std::move(workbook)), sheets_(workbook_.Sheets()) {}

  std::string Title() const override { return FileName(workbook_.path()); }

  std::vector<ResultSheetInfo> Sheets() const override {
    std::vector<ResultSheetInfo> sheets;
    for (const auto &sheet : sheets_) {
      sheets.push_back({sheet.name, sheet.kind == wb::SheetKind::Chart});
    }
    return sheets;
  }

  std::size_t ActiveSheet() const override {
    for (std::size_t i = sheets_.size(); i-- > 0;) {
      if (sheets_[i].kind == wb::SheetKind::Chart) return i;
    }
    return 0;
  }

  std::vector<CellText> Cells(std::size_t sheet) const override {
    std::vector<CellText> cells;
    const auto dates = workbook_.document().dates;
    for (const auto &cell : workbook_.Cells(sheets_.at(sheet).name)) {
      cells.push_back({cell.row, cell.column, CellDisplay(cell, dates)});
    }
    return cells;
  }

  render::ChartDrawing Chart(std::size_t sheet) const override {
#ifdef TREVALLO_WITH_RENDER
    return render::ChartDrawingFromResult(workbook_, sheets_.at(sheet).name);
#else
    // A build without the chart renderer (Windows, where Excel shows its own charts).
    (void)sheets_.at(sheet);
    render::ChartDrawing drawing;
    drawing.not_drawn.push_back("图表（此版本不含图表绘制）");
    return drawing;
#endif
  }

  std::string SaveExtension() const override { return workbook_.HasMacros() ? ".xlsm" : ".xlsx"; }

  void SaveAs(const std::string &path) const override { workbook_.SaveAs(path); }

private:
  wb::ResultWorkbook workbook_;
  std::vector<wb::ResultSheet> sheets_;
};

class EmbeddedSpreadsheetEngine : public SpreadsheetEngine {
public:
  std::string Name() const override { return "内置表格引擎（本机没有 Excel）"; }
  trevallo::ApplicationFactory Factory() override { return engine_.Factory(); }
  std::shared_ptr<ResultDocument> Result(const trevallo::Workbook &data_workbook) override {
    return std::make_shared<EmbeddedResult>(wb::EmbeddedApplication::ResultOf(data_workbook));
  }
  std::vector<std::string> Notes() const override { return engine_.Notes(); }
  void OnReading(std::function<void(int sheet, int sheets)> progress) override {
    engine_.SetReadingProgress(
        [progress = std::move(progress)](std::size_t sheet, std::size_t sheets) {
          progress(static_cast<int>(sheet), static_cast<int>(sheets));
        });
  }

private:
  wb::EmbeddedApplication engine_;
};

} // namespace

std::unique_ptr<SpreadsheetEngine> MakeEmbeddedSpreadsheetEngine() {
  return std::make_unique<EmbeddedSpreadsheetEngine>();
}

} // namespace trevallo::ui
