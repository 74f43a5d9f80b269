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
  // The platform's Save dialog: the path chosen, or empty when cancelled. `filter` as for the
  // file-open dialog.
  virtual std::string AskSavePath(const std::string &suggested_name, const std::string &filter) = 0;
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
std::string SaveChangesQuestion(const std::string &title);

class ResultCommands {
public:
  ResultCommands(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts,
                 Messages &messages, Shell &shell);

  const ResultDocument &document() const { return *document_; }
  bool saved() const { return saved_; }
  // Where the last save wrote the workbook; empty before the first.
  const std::string &saved_path() const { return saved_path_; }
  // Told of each path a save wrote the workbook to (the activity log's line).
  void OnSaved(std::function<void(const std::string &path)> saved) { on_saved_ = std::move(saved); }

  // "另存为…": true when the workbook was written.
  bool SaveAs();
  // "用默认程序打开": writes a copy to a fresh temporary folder and opens it. The workbook stays
  // unsaved: the copy is not where the user keeps files.
  void OpenInDefaultProgram();
  // Closing the window: asks whether to save while unsaved; false keeps the window open.
  bool MayClose();
  // The Save step after a run: the Save dialog until the workbook is written; each cancelled or
  // failed save asks whether to keep the result, and only the answer Discard lets it go. True
  // when the workbook was written.
  bool SaveUnlessLetGo();
  // After the Save step wrote the workbook: asks whether to open it and opens it in the desktop's
  // program, saying so when that fails. Nothing while unsaved.
  void OfferToOpen(OpenQuestion &question);

private:
  SaveChangesAnswer AskSaveChanges();

  std::shared_ptr<ResultDocument> document_;
  ResultPrompts &prompts_;
  Messages &messages_;
  Shell &shell_;
  bool saved_ = false;
  std::string saved_path_;
  std::function<void(const std::string &)> on_saved_;
};

} // namespace trevallo::ui
