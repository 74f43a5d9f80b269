#include "result_window.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "chart_view.h"
#include "form_widgets.h"
#include "qt_dialogs.h"
#include "qt_text.h"
#include "render/chart_painter.h"

namespace trevallo::ui::qt {

namespace {

QString ColumnLetters(int column) {
  QString letters;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) {
    letters.prepend(QChar('A' + (n - 1) % 26));
  }
  return letters;
}

// A worksheet's cells, looked up as the view asks for them; nothing is copied per cell.
class CellTableModel : public QAbstractTableModel {
public:
  explicit CellTableModel(std::vector<CellText> cells, QObject *parent)
      : QAbstractTableModel(parent), cells_(std::move(cells)) {
    for (const auto &cell : cells_) {
      rows_ = std::max(rows_, static_cast<int>(cell.row) + 1);
      columns_ = std::max(columns_, static_cast<int>(cell.column) + 1);
    }
  }
  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex &parent) const override {
    return parent.isValid() ? 0 : columns_;
  }
  QVariant data(const QModelIndex &index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const auto row = static_cast<std::uint32_t>(index.row());
    const auto column = static_cast<std::uint32_t>(index.column());
    auto it = std::lower_bound(
        cells_.begin(), cells_.end(), std::pair(row, column),
        [](const CellText &cell, const std::pair<std::uint32_t, std::uint32_t> &at) {
          return std::pair(cell.row, cell.column) < at;
        });
    if (it == cells_.end() || it->row != row || it->column != column) return {};
    return ToQt(it->text);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? QVariant(ColumnLetters(section)) : QVariant(section + 1);
  }

private:
  std::vector<CellText> cells_;
  int rows_ = 0;
  int columns_ = 0;
};

} // namespace

ResultWindow::ResultWindow(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts,
                           Messages &messages, Shell &shell, trevallo::SourcePaths sources)
    : commands_(std::move(document), prompts, messages, shell, std::move(sources)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQt(commands_.document().Title()));
  setWindowIcon(FormIcon(MainForm()));
  prompts_ = dynamic_cast<QtResultPrompts *>(&prompts);

  auto *layout = new QVBoxLayout(this);
  auto *buttons = new QHBoxLayout;
  save_ = new QPushButton(kSaveAsCaption, this);
  open_ = new QPushButton(kOpenInDefaultProgramCaption, this);
  buttons->addWidget(save_);
  buttons->addWidget(open_);
  PressOnEnter(save_);
  PressOnEnter(open_);
  buttons->addStretch();
  layout->addLayout(buttons);
  tabs_ = new QTabWidget(this);
  tabs_->setTabPosition(QTabWidget::South); // where a spreadsheet keeps its sheet tabs
  layout->addWidget(tabs_);

  const auto sheets = commands_.document().Sheets();
  filled_.assign(sheets.size(), false);
  for (const auto &sheet : sheets) {
    auto *page = new QWidget;
    new QVBoxLayout(page);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(page, ToQt(sheet.name));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { FillTab(index); });
  if (!sheets.empty()) {
    const int active = static_cast<int>(commands_.document().ActiveSheet());
    tabs_->setCurrentIndex(active);
    FillTab(active);
  }
  connect(save_, &QPushButton::clicked, this, [this] {
    OwnPrompts();
    commands_.SaveAs();
  });
  connect(open_, &QPushButton::clicked, this, [this] { commands_.OpenInDefaultProgram(); });
  FitScreen();
}

// The whole window on its screen, centred in the area the taskbar leaves, whatever the DPI.
void ResultWindow::FitScreen() {
  QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!on) return resize(900, 600);
  const QRect area = on->availableGeometry();
  const WindowSize size = ResultWindowSize({area.width(), area.height()});
  resize(size.width, size.height);
  move(area.left() + (area.width() - size.width - kWindowFrameAllowance.width) / 2,
       area.top() + (area.height() - size.height - kWindowFrameAllowance.height) / 2);
}

// A tab is filled when first shown, so a workbook of many large sheets opens at once.
void ResultWindow::FillTab(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= filled_.size() || filled_[index]) return;
  filled_[index] = true;
  QWidget *page = tabs_->widget(index);
  const auto sheet = static_cast<std::size_t>(index);
  const ResultSheetInfo info = commands_.document().Sheets()[sheet];
  if (info.is_chart) {
    auto *chart = new ChartView(commands_.document().Chart(sheet), page);
    chart->setObjectName("chart");
    static_cast<QVBoxLayout *>(page->layout())->addWidget(chart, 1);
    // What the chart holds and is not drawn is said under it, never left out silently.
    auto *warning = new QLabel(ToQt(render::NotDrawnWarning(info.name, chart->not_drawn())), page);
    warning->setObjectName("chartWarning");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum); // the chart takes the rest
    policy.setHeightForWidth(true); // as tall as its lines at the page's width
    warning->setSizePolicy(policy);
    warning->setWordWrap(true);
    warning->setContentsMargins(4, 2, 4, 2);
    warning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warning->setVisible(!chart->not_drawn().empty());
    page->layout()->addWidget(warning);
  } else {
    auto *table = new QTableView(page);
    table->setObjectName("cells");
    table->setModel(new CellTableModel(commands_.document().Cells(sheet), table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultSectionSize(110);
    page->layout()->addWidget(table);
  }
}

// The Save dialog and the question belong to the window they are asked for.
void ResultWindow::OwnPrompts() {
  if (prompts_) prompts_->SetOwner(this);
}

void ResultWindow::closeEvent(QCloseEvent *event) {
  OwnPrompts();
  if (commands_.MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

} // namespace trevallo::ui::qt
