// The main window as data: every control with its kind, parent, geometry in twips (1/1440 inch),
// colours, initial text and role; the stacking and focus orders; the menus. A view draws this
// table with its toolkit and wires each button and menu item to the command it names; it adds
// nothing of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/rgb.h"
#include "engine/chart_run_fields.h"

namespace trevallo::ui {

// At 96 dots per inch, 15 twips are one pixel; a view keeps that ratio per device-independent
// pixel so the layout scales with the screen.
inline constexpr int kTwipsPerPixel = 15;
// Pixels (device-independent) of a length in twips, to the nearest.
int TwipsToPixels(int twips);

// A colour of the table: an RGB value, or one of the system's standard colours.
struct Colour {
  enum class Kind { Rgb, Face, Text, None };
  Kind kind = Kind::None;
  Rgb rgb;
  static constexpr Colour Of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {Kind::Rgb, {r, g, b}};
  }
  static constexpr Colour Face() { return {Kind::Face, {}}; }
  static constexpr Colour Text() { return {Kind::Text, {}}; }
  static constexpr Colour None() { return {Kind::None, {}}; }
  bool operator==(const Colour &) const = default;
};

enum class ControlKind {
  Frame,         // captioned group box; clips its children
  Label,         // static text, its whole rectangle in its background colour; wraps
  TextBox,       // single-line edit field
  ComboBox,      // editable drop-down
  ListBox,       // single selection, scrolls vertically
  CommandButton, // neither default nor cancel button
  WebView,       // the browser panel
  Picture,       // an image at its natural size
  FileDialog,    // the file-open dialog component: no rectangle, never visible
};

// The window's commands, each one body run by a button, a menu item or both (the form table
// says which).
enum class Command {
  None,
  ChooseTemplate,
  OpenDataWorkbook,
  StartPlotting,
  Exit,
  LinkTutorial,
  LinkForum,
  LinkHome,
  StopRun, // the only command taken while a run works
};

enum class Picture { None, Window, Panel };

struct ControlDescription {
  std::string name;
  ControlKind kind;
  std::string parent; // empty: the window's client area
  int left = 0, top = 0, width = 0, height = 0;
  Colour background;
  Colour foreground;
  std::string text; // caption or initial text (UTF-8)
  std::string role;
  Command command = Command::None; // what a click runs (command buttons)
  Picture picture = Picture::None; // what a picture control shows
  bool run_only = false;           // shown only while a run works, outside the focus order
};

struct MenuItemDescription {
  std::string name;
  std::string caption;
  Command command;
};

struct MenuDescription {
  std::string name;
  std::string caption;
  std::vector<MenuItemDescription> items;
};

// The children of one parent, from the top of the stack to the bottom.
struct StackingOrder {
  std::string parent; // empty: the window
  std::vector<std::string> top_to_bottom;
};

struct PictureDescription {
  Picture picture;
  std::string resource;      // file name under resources/
  int width = 0, height = 0; // pixels
};

struct FormDescription {
  std::string name; // the form's id
  std::string caption;
  int client_width = 0, client_height = 0; // twips
  Colour background;
  Picture background_picture = Picture::Window;
  std::string icon_resource;
  std::vector<PictureDescription> pictures;
  std::vector<ControlDescription> controls; // parents before their children
  std::vector<StackingOrder> stacking;
  std::vector<std::string> focus_order;
  std::string initial_focus;
  std::vector<MenuDescription> menus;

  // Throws std::out_of_range for a name that is not a control of the form.
  const ControlDescription &Control(std::string_view name) const;
  const PictureDescription &PictureOf(Picture picture) const;
};

// The main window, the one window of the program.
const FormDescription &MainForm();

// The control ids the code names, under what each control is; the ids themselves are the form
// table's and appear nowhere else.
extern const char *const kTitlePatternField;
extern const char *const kStartNumberField;
extern const char *const kStartDateField;
extern const char *const kEndDateField;
extern const char *const kIntervalField;
extern const char *const kIntervalUnitCombo;
extern const char *const kXAxisTitleCombo;
extern const char *const kYAxisTitleCombo;
extern const char *const kActivityLogList;
extern const char *const kChooseTemplateButton;
extern const char *const kOpenDataWorkbookButton;
extern const char *const kStartPlottingButton;
extern const char *const kBrowserPanelControl;
extern const char *const kFileOpenDialogControl;
extern const char *const kStopRunButton;

// The control whose current text is a settings field of the run (kTitlePatternField for the
// title pattern).
const char *FieldControl(trevallo::ChartRunField field);

// The command a click on a command button or a menu item runs, by its id; Command::None for an id
// that is neither or runs nothing.
Command CommandOf(const FormDescription &form, std::string_view control);

// The window's caption while a run works: before its first chart is done (chart 0), then after
// each.
std::string RunningCaption(const FormDescription &form, int chart, int total);
// The caption while the data workbook is read, before any chart: as it begins (sheet 0), then
// after each sheet read.
std::string ReadingCaption(const FormDescription &form, int sheet, int total);

// A settings field as its label names it ("开始时间"), for the messages about its text.
std::string FieldLabel(trevallo::ChartRunField field);

// The fixed texts of the right-hand panel and the contact line.
extern const char *const kAboutText;
extern const char *const kOwnershipText;
extern const char *const kContactText;

} // namespace trevallo::ui
