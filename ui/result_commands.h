// The commands of a run's result, written once for every view. A view with a result window, which
// stands in for the spreadsheet application: save the data workbook under a name the user gives,
// open a copy in the desktop's spreadsheet program, and the question on closing while the workbook
// is unsaved. A view without one: the Save step right after the run, then the offer to open what
// was saved.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "spreadsheet_engine.h"
#include "window_ports.h"

namespace trevallo::ui {

enum class SaveChangesAnswer { Save, Discard, Cancel };

class ResultPrompts {
public:
  virtual ~ResultPrompts() = default;
  // The platform's Save dialog: the path chosen, or empty when cancelled. `suggested` is the name
  // proposed, a full path where the dialog is to start in its folder; `filter` as for the
  // file-open dialog.
  virtual std::string AskSavePath(const std::string &suggested, const std::string &filter) = 0;
  virtual SaveChangesAnswer AskSaveChanges(const std::string &question) = 0;
};

// Asks whether a saved result is to be opened in the desktop's program for it.
class OpenQuestion {
public:
  virtual ~OpenQuestion() = default;
  virtual bool AskOpen(const std::string &path) = 0;
};

// Appended to the data workbook's name in the name proposed for the result.
inline constexpr const char *kResultNameSuffix = "-图表";
inline constexpr const char *kSaveAsCaption = "另存为…";
inline constexpr const char *kOpenInDefaultProgramCaption = "用默认程序打开";
inline constexpr const char *kSaveFailedTitle = "保存失败";
inline constexpr const char *kOpenFailedTitle = "无法打开";
inline constexpr const char *kSaveRefusedTitle = "不能保存到此文件";
// The question after the Save step was cancelled or failed: the result is what would be lost.
inline constexpr const char *kKeepResultQuestion = "是否保留绘图结果？";
std::string SaveChangesQuestion(const std::string &title);
// `path` with the extension `extension` (".xlsx") appended unless it ends in it already, in any
// case: a name typed with it keeps it, any other name ("2008.12", "结果.xls") gets it.
std::string WithSaveExtension(const std::string &path, const std::string &extension);

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize &, const WindowSize &) = default;
};
// The size a result window opens at: 900 × 600 device-independent pixels, shrunk where the
// screen's available area (the same units, without the taskbar) is smaller, leaving room for the
// window's frame and title bar, so the whole window shows at any DPI.
WindowSize ResultWindowSize(WindowSize available);
// The room left around that size for a title bar and the frame, which the size leaves out.
inline constexpr WindowSize kWindowFrameAllowance{16, 48};

// The folders of the copies "用默认程序打开" writes, removed when the program ends (what the
// desktop's program still holds open stays). Removes them now; also run at the program's end.
void RemoveTemporaryCopies();

class ResultCommands {
public:
  // `sources` are the run's inputs: the Save dialog starts beside the data workbook, and neither
  // input is ever written over.
  ResultCommands(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts,
                 Messages &messages, Shell &shell, trevallo::SourcePaths sources = {});

  const ResultDocument &document() const { return *document_; }
  bool saved() const { return saved_; }
  // Where the last save wrote the workbook; empty before the first.
  const std::string &saved_path() const { return saved_path_; }
  // Told of each path a save wrote the workbook to (the activity log's line).
  void OnSaved(std::function<void(const std::string &path)> saved) { on_saved_ = std::move(saved); }

  // "另存为…": true when the workbook was written. The dialog starts in the folder of the last
  // save, else the data workbook's; a name of one of the run's inputs is refused and asked again.
  bool SaveAs();
  // "用默认程序打开": writes a copy to a fresh temporary folder and opens it. The workbook stays
  // unsaved: the copy is not where the user keeps files, and it goes when the program ends.
  void OpenInDefaultProgram();
  // The last copy OpenInDefaultProgram wrote; empty before the first.
  const std::string &temporary_copy() const { return temporary_copy_; }
  // Closing the window: asks whether to save while unsaved; false keeps the window open.
  bool MayClose();
  // The Save step after a run: the Save dialog until the workbook is written; each cancelled or
  // failed save asks whether to keep the result (kKeepResultQuestion), and only the answer
  // Discard lets it go. True when the workbook was written.
  bool SaveUnlessLetGo();
  // After the Save step wrote the workbook: asks whether to open it and opens it in the desktop's
  // program, saying so when that fails. Nothing while unsaved.
  void OfferToOpen(OpenQuestion &question);

private:
  SaveChangesAnswer AskSaveChanges();
  std::string SuggestedPath() const;
  std::string InputNamed(const std::string &path) const;

  std::shared_ptr<ResultDocument> document_;
  ResultPrompts &prompts_;
  Messages &messages_;
  Shell &shell_;
  trevallo::SourcePaths sources_;
  bool saved_ = false;
  std::string saved_path_;
  std::string temporary_copy_;
  std::function<void(const std::string &)> on_saved_;
};

} // namespace trevallo::ui
