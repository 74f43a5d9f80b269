// The main window in plain Win32: the form of ui/ as child windows at their twip positions scaled
// by the window's DPI, frames as containers that clip their children, the stacking order as the
// sibling z-order, the focus order as the Tab order, the colours through WM_CTLCOLOR*, the pictures
// and the menus from the same table as every view. Each button and menu item calls
// MainWindowCommands::Click with its id; no other event is handled. A run works on its own
// thread while this window keeps painting and shows the chart it has reached. After a run of the
// embedded engine the result's Save step of ui/ runs in the data workbook's folder.
//
// The file form_window.cpp holds the window's life and messages, form_layout.cpp the controls and
// their layout, form_painting.cpp the colours and pictures.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "form_pictures.h"
#include "system_dialogs.h"
#include "ui/main_window_commands.h"
#include "ui/result_commands.h"

namespace trevallo::ui::win32 {

class AtlBrowserPanel;

// What the window uses from outside; a null pointer or empty factory takes the system's own.
// Everything given must outlive the window.
struct WindowServices {
  FileOpenDialog *open_dialog = nullptr;
  Messages *messages = nullptr;
  Shell *shell = nullptr;
  ResultPrompts *result_prompts = nullptr;
  OpenQuestion *open_question = nullptr;
  EngineFactory engine; // empty: Excel when it can be created, else the embedded engine
};

// Control ids: the child windows' GetDlgCtrlID, the menu items' WM_COMMAND ids, by name; 0 for a
// name that has none.
int ControlId(std::string_view name);
int MenuItemId(std::string_view name);

// The window's class name, for finding it from another process.
inline constexpr const wchar_t *kFormWindowClass = L"TrevalloForm1";

class FormWindow : private SettingsFields,
                   private ActivityLog,
                   private WindowView,
                   private WindowThread {
public:
  explicit FormWindow(WindowServices services = {});
  ~FormWindow() override;
  FormWindow(const FormWindow &) = delete;
  FormWindow &operator=(const FormWindow &) = delete;

  // The start-up after building: the Load step, then shown with the focus where the form
  // table puts it first.
  void Start(int show_command = SW_SHOWDEFAULT);
  // The keys of the message loop: Tab and Shift+Tab along the focus order, then the dialog keys.
  // True when the message was handled and must not be dispatched.
  bool PreTranslate(MSG &message);
  // Serves messages until the window is gone; the WM_QUIT code.
  int RunMessageLoop();

  HWND hwnd() const { return hwnd_; }
  HWND Control(std::string_view name) const;
  int dpi() const { return dpi_; }
  MainWindowCommands &commands() { return *commands_; }
  // Lays the form out again at `dpi`, as on WM_DPICHANGED.
  void Relayout(int dpi);
  // The focus order's next (or previous) control after the one holding the focus.
  void MoveFocus(bool backwards);

private:
  struct ControlWindow {
    const ControlDescription *description = nullptr;
    HWND hwnd = nullptr;
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterClasses();
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  void UseSystemServices();
  void CreateControls();
  HWND CreateControl(const ControlDescription &control, HWND parent, int id);
  HWND CreateBrowserPanel(HWND parent, int id, DWORD style);
  void CreateMenus();
  void ApplyFont();
  void SizeComboBox(HWND combo, const ControlDescription &description);
  void FitClientArea();
  void ApplyStacking();
  void PaintBackground(HDC dc);
  void PaintFrame(HWND frame, HDC dc);
  LRESULT ControlColour(HDC dc, HWND control);
  const ControlWindow *Find(HWND hwnd) const;
  void OnCommand(WPARAM wparam, LPARAM lparam);
  void EnableForm(bool enable);
  void RunTasks();
  int Scale(int twips) const;
  HBRUSH Brush(const Colour &colour, COLORREF fallback);
  SIZE WindowSizeFor(int dpi) const;

  // The ports of ui/.
  std::string Read(ChartRunField field) override;
  void Append(const std::string &line) override;
  void AddComboItem(const std::string &combo, const std::string &item) override;
  void SetRunning(bool running) override;
  void ShowReading(int sheet, int total) override;
  void ShowProgress(int chart, int total) override;
  void ShowRunEnded() override;
  void DiscardPendingInput() override;
  void FocusControl(const std::string &control) override;
  void ShowResult(std::shared_ptr<ResultDocument> result) override;
  void CloseWindow() override;
  void Post(std::function<void()> task) override;

  const FormDescription &form_;
  WindowServices services_;
  HWND hwnd_ = nullptr;
  HMENU menu_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  std::vector<ControlWindow> controls_;
  std::map<std::string, HWND, std::less<>> by_name_;
  std::map<COLORREF, HBRUSH> brushes_;
  Bitmap window_picture_;
  Bitmap panel_picture_;
  HWND focus_before_run_ = nullptr;

  std::unique_ptr<OpenFileDialog> own_open_dialog_;
  std::unique_ptr<MessageBoxes> own_messages_;
  std::unique_ptr<Shell> own_shell_;
  std::unique_ptr<SavePrompts> own_prompts_;
  std::unique_ptr<OpenQuestionBox> own_question_;
  std::unique_ptr<AtlBrowserPanel> browser_;

  // Where Post sends its wake-up, read from the run's thread: null once the window is gone.
  std::atomic<HWND> task_window_{nullptr};
  std::mutex tasks_mutex_;
  std::deque<std::function<void()>> tasks_;

  std::unique_ptr<MainWindowCommands> commands_;
};

} // namespace trevallo::ui::win32
