#include "form_description.h"

#include <cmath>
#include <stdexcept>

namespace trevallo::ui {

const char *const kAboutText =
    "本工具为减轻监测资料分析的工作量而作：全自动绘制测点过程线，X轴与Y轴自动设置，"
    "图表自动编号，绘出的图表整齐美观。";
const char *const kOwnershipText =
    "本工具归Quenmar网站所有。使用中遇到问题，请到Quenmar技术论坛发帖，我们会在论坛中解答。";
const char *const kContactText = "用户交流群：100000001、100000002    广告联系：010-00000000";

int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

namespace {

constexpr Colour kWhite = Colour::Of(255, 255, 255);
constexpr Colour kField = Colour::Of(255, 255, 192);
constexpr Colour kRed = Colour::Of(255, 0, 0);
constexpr Colour kBlack = Colour::Of(0, 0, 0);
constexpr Colour kFace = Colour::Face();
constexpr Colour kText = Colour::Text();

using K = ControlKind;

FormDescription MakeMainForm() {
  FormDescription form;
  form.name = "Form1";
  form.caption = "Trevallo1.0_Quenmar";
  form.client_width = 11640;
  form.client_height = 7590;
  form.background = Colour::Of(255, 224, 192);
  form.background_picture = Picture::Window;
  form.icon_resource = "trevallo.png";
  form.pictures = {
      {Picture::Window, "window.jpg", 803, 566},
      {Picture::Panel, "panel.jpg", 736, 566},
  };

  // clang-format off
  form.controls = {
    // The settings area.
    {"Frame1", K::Frame, "", 120, 120, 7815, 4575, kWhite, kText, "参数设置", "holds all settings fields"},
    {"Frame2", K::Frame, "Frame1", 120, 360, 7575, 1335, kFace, kText, "标题", "title group"},
    {"Text1", K::TextBox, "Frame1", 480, 600, 7095, 375, kField, kText,
     "图6-##nn##   混凝土坝护坦##cedian##测点扬压力人工测值变化过程线", "title pattern"},
    {"Label1", K::Label, "Frame2", 120, 720, 735, 495, kFace, kText, "开始序号【nn】", "caption of Text2"},
    {"Text2", K::TextBox, "Frame1", 1440, 1080, 495, 390, kField, kText, "1", "start number"},
    {"Label2", K::Label, "Frame2", 1680, 840, 5775, 375, kFace, kRed,
     "如nn为5，则:图6-5   混凝土坝护坦EX1测点扬压力人工测值变化过程线", "example of a finished title"},
    {"Frame3", K::Frame, "Frame1", 120, 1800, 7575, 1455, kFace, kText, "X轴设置", "X-axis group"},
    {"Label3", K::Label, "Frame3", 240, 360, 855, 255, kFace, kText, "X轴标题：", "caption of Combo1"},
    {"Combo1", K::ComboBox, "Frame3", 1200, 240, 2175, 300, kField, kText, "日期", "X-axis title"},
    {"Label6", K::Label, "Frame3", 3960, 240, 975, 255, kFace, kText, "日期间隔：", "caption of Text6"},
    {"Text6", K::TextBox, "Frame3", 4920, 240, 735, 270, kField, kText, "1", "date interval"},
    {"Combo2", K::ComboBox, "Frame3", 5880, 240, 975, 300, kField, kText, "年", "unit of the date interval"},
    {"Label4", K::Label, "Frame3", 240, 960, 975, 255, kFace, kText, "开始时间：", "caption of Text4"},
    {"Text4", K::TextBox, "Frame3", 1320, 840, 1935, 375, kField, kText, "2000-1-1", "start date of the X axis"},
    {"Label5", K::Label, "Frame3", 3480, 960, 975, 255, kFace, kText, "结束日期：", "caption of Text5"},
    {"Text5", K::TextBox, "Frame3", 4560, 840, 1815, 375, kField, kText, "2008-12-31", "end date of the X axis"},
    {"Frame4", K::Frame, "Frame1", 120, 3360, 7575, 975, kFace, kText, "Y轴设置", "Y-axis group"},
    {"Label7", K::Label, "Frame4", 120, 360, 1335, 375, kFace, kText, "Y轴标题：", "caption of Combo3"},
    {"Combo3", K::ComboBox, "Frame4", 1080, 240, 2295, 300, kField, kText, "扬压力(m)",
     "Y-axis title and series name"},
    // Buttons, log and contact line.
    {"Command5", K::CommandButton, "", 1800, 4920, 1215, 375, kFace, kText, "选择图表模版",
     "choose chart template", Command::ChooseTemplate},
    {"Command2", K::CommandButton, "", 3480, 4920, 1215, 375, kFace, kText, "打开数据文件",
     "open data workbook", Command::OpenDataWorkbook},
    {"Command1", K::CommandButton, "", 5040, 4920, 1335, 375, kFace, kText, "开始绘图",
     "start the batch run", Command::StartPlotting},
    // Beside the buttons, while a run works: stops it at the next worksheet.
    {"Command3", K::CommandButton, "", 6600, 4920, 1215, 375, kFace, kText, "停止",
     "stop the run", Command::StopRun, Picture::None, true},
    {"List1", K::ListBox, "", 120, 5520, 7815, 1500, kField, kText, "", "activity log"},
    {"Label10", K::Label, "", 960, 7200, 6135, 255, kFace, kRed, kContactText, "contact line"},
    // The right-hand panel and the background.
    {"Frame5", K::Frame, "", 8040, 0, 3495, 7455, kFace, kText, "监测资料分享", "the right-hand panel"},
    {"WebBrowser1", K::WebView, "", 8160, 240, 3135, 4575, Colour::None(), Colour::None(), "",
     "browser panel"},
    {"Label8", K::Label, "Frame5", 120, 5040, 3135, 1335, kFace, kText, kAboutText, "about the tool"},
    {"Label9", K::Label, "Frame5", 120, 6480, 3135, 735, kFace, kBlack, kOwnershipText,
     "ownership and support"},
    {"Image1", K::Picture, "", 0, -600, 11040, 8490, Colour::None(), Colour::None(), "",
     "background of the whole window", Command::None, Picture::Panel},
    {"cdl", K::FileDialog, "", 0, 0, 0, 0, Colour::None(), Colour::None(), "", "file-open dialog"},
  };
  // clang-format on

  form.stacking = {
      {"",
       {"WebBrowser1", "Frame1", "List1", "Command5", "Command2", "Command1", "Command3", "Frame5",
        "Label10", "Image1"}},
      {"Frame1", {"Frame3", "Text2", "Text1", "Frame2", "Frame4"}},
      {"Frame3",
       {"Combo2", "Text6", "Text5", "Text4", "Combo1", "Label6", "Label5", "Label4", "Label3"}},
      {"Frame2", {"Label2", "Label1"}},
      {"Frame4", {"Combo3", "Label7"}},
      {"Frame5", {"Label8", "Label9"}},
  };
  form.focus_order = {"Command1", "Command2", "Command5",   "List1", "Text1",
                      "Text2",    "Combo1",   "Text4",      "Text5", "Text6",
                      "Combo2",   "Combo3",   "WebBrowser1"};
  form.initial_focus = "Command1";
  form.menus = {
      {"wj",
       "文件",
       {{"xz", "选择excel模版", Command::ChooseTemplate},
        {"open", "打开数据文件", Command::OpenDataWorkbook},
        {"draw", "开始绘图", Command::StartPlotting},
        {"tc", "退出", Command::Exit}}},
      {"help",
       "软件教程",
       {{"jc", "视频教程", Command::LinkTutorial},
        {"onhelp", "技术论坛", Command::LinkForum},
        {"intro", "Quenmar主站", Command::LinkHome}}},
  };
  return form;
}

} // namespace

const ControlDescription &FormDescription::Control(std::string_view name) const {
  for (const auto &control : controls) {
    if (control.name == name) return control;
  }
  throw std::out_of_range("no control named " + std::string(name) + " in " + this->name);
}

const PictureDescription &FormDescription::PictureOf(Picture picture) const {
  for (const auto &p : pictures) {
    if (p.picture == picture) return p;
  }
  throw std::out_of_range("no such picture in " + name);
}

const char *const kTitlePatternField = "Text1";
const char *const kStartNumberField = "Text2";
const char *const kStartDateField = "Text4";
const char *const kEndDateField = "Text5";
const char *const kIntervalField = "Text6";
const char *const kIntervalUnitCombo = "Combo2";
const char *const kXAxisTitleCombo = "Combo1";
const char *const kYAxisTitleCombo = "Combo3";
const char *const kActivityLogList = "List1";
const char *const kChooseTemplateButton = "Command5";
const char *const kOpenDataWorkbookButton = "Command2";
const char *const kStartPlottingButton = "Command1";
const char *const kBrowserPanelControl = "WebBrowser1";
const char *const kFileOpenDialogControl = "cdl";
const char *const kStopRunButton = "Command3";

const char *FieldControl(trevallo::ChartRunField field) {
  using F = trevallo::ChartRunField;
  switch (field) {
  case F::TitlePattern: return kTitlePatternField;
  case F::StartNumber: return kStartNumberField;
  case F::StartDate: return kStartDateField;
  case F::EndDate: return kEndDateField;
  case F::IntervalUnit: return kIntervalUnitCombo;
  case F::Interval: return kIntervalField;
  case F::YAxisTitle: return kYAxisTitleCombo;
  case F::XAxisTitle: return kXAxisTitleCombo;
  }
  throw std::invalid_argument("no such settings field");
}

Command CommandOf(const FormDescription &form, std::string_view control) {
  for (const auto &c : form.controls) {
    if (c.name == control) return c.kind == ControlKind::CommandButton ? c.command : Command::None;
  }
  for (const auto &menu : form.menus) {
    for (const auto &item : menu.items) {
      if (item.name == control) return item.command;
    }
  }
  return Command::None;
}

std::string RunningCaption(const FormDescription &form, int chart, int total) {
  if (chart <= 0) return form.caption + "（正在绘图…）";
  return form.caption + "（正在绘图：图表 " + std::to_string(chart) + " / " +
         std::to_string(total) + "）";
}

std::string ReadingCaption(const FormDescription &form, int sheet, int total) {
  if (sheet <= 0) return form.caption + "（正在读取数据文件…）";
  return form.caption + "（正在读取：工作表 " + std::to_string(sheet) + " / " +
         std::to_string(total) + "）";
}

std::string FieldLabel(trevallo::ChartRunField field) {
  using F = trevallo::ChartRunField;
  switch (field) {
  case F::TitlePattern: return "标题";
  case F::StartNumber: return "开始序号";
  case F::StartDate: return "开始时间";
  case F::EndDate: return "结束日期";
  case F::IntervalUnit: return "日期间隔的单位";
  case F::Interval: return "日期间隔";
  case F::YAxisTitle: return "Y轴标题";
  case F::XAxisTitle: return "X轴标题";
  }
  throw std::invalid_argument("no such settings field");
}

const FormDescription &MainForm() {
  static const FormDescription form = MakeMainForm();
  return form;
}

} // namespace trevallo::ui
