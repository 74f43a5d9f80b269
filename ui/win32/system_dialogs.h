// The system's own dialogs behind the ports of ui/: the common Open dialog, the message
// boxes, and the Save step after a run of the embedded engine. Each is modal to `owner`, which may
// be set after construction (the window exists only later).
#pragma once

#include <windows.h>

#include <string>

#include "ui/result_commands.h"
#include "ui/window_ports.h"

namespace trevallo::ui::win32 {

// "description|pattern|…" as the Open and Save dialogs take it: pairs of UTF-16 texts ending in
// two NULs, ";" joining several patterns.
std::wstring SystemFilter(const std::string &filter);

// MessageBoxW, widened where its title would be cut (see ui/message_box_width.h).
int ShowMessageBox(HWND owner, const std::string &text, const std::string &title, UINT style);

// GetOpenFileNameW. The dialog keeps its own last folder between uses; a cancelled dialog leaves
// FileName empty, so that a cancel is never taken for the earlier choice.
class OpenFileDialog : public FileOpenDialog {
public:
  void SetOwner(HWND owner) { owner_ = owner; }
  void SetFilter(const std::string &filter) override { filter_ = filter; }
  void ShowOpen() override;
  std::string FileName() const override { return file_name_; }

private:
  HWND owner_ = nullptr;
  std::string filter_;
  std::string file_name_;
  std::string last_folder_;
};

// MessageBoxW: information (style 64) titled "信息提示", errors (style 16) with their own title.
class MessageBoxes : public Messages {
public:
  void SetOwner(HWND owner) { owner_ = owner; }
  void Information(const std::string &text) override;
  void Error(const std::string &title, const std::string &text) override;

private:
  HWND owner_ = nullptr;
};

// The Save step: GetSaveFileNameW, starting in the folder of the path proposed (the data
// workbook's), and the question whether to keep the unsaved result.
class SavePrompts : public ResultPrompts {
public:
  void SetOwner(HWND owner) { owner_ = owner; }
  std::string AskSavePath(const std::string &suggested, const std::string &filter) override;
  SaveChangesAnswer AskSaveChanges(const std::string &question) override;

private:
  HWND owner_ = nullptr;
};

// MessageBoxW with Yes and No.
class OpenQuestionBox : public OpenQuestion {
public:
  void SetOwner(HWND owner) { owner_ = owner; }
  bool AskOpen(const std::string &path) override;

private:
  HWND owner_ = nullptr;
};

} // namespace trevallo::ui::win32
