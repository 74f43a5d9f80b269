#include "result_commands.h"

#include <filesystem>
#include <random>

#include "base/system_reason.h"

namespace trevallo::ui {

namespace {

std::filesystem::path FromUtf8(const std::string &text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

std::string ToUtf8(const std::filesystem::path &path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char *>(text.data()), text.size());
}

// The data workbook's name marked as the one with the charts, so that saving beside it does not
// replace the data file, with the extension its format needs.
std::string SuggestedName(const ResultDocument &document) {
  return ToUtf8(FromUtf8(document.Title()).stem()) + kResultNameSuffix + document.SaveExtension();
}

std::string SaveFilter(const ResultDocument &document) {
  return document.SaveExtension() == ".xlsm" ? "Excel 启用宏的工作簿|*.xlsm"
                                             : "Excel 工作簿|*.xlsx";
}

} // namespace

std::string SaveChangesQuestion(const std::string &title) {
  return "是否保存对“" + title + "”的更改？";
}

ResultCommands::ResultCommands(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts,
                               Messages &messages, Shell &shell)
    : document_(std::move(document)), prompts_(prompts), messages_(messages), shell_(shell) {}

bool ResultCommands::SaveAs() {
  std::string path = prompts_.AskSavePath(SuggestedName(*document_), SaveFilter(*document_));
  if (path.empty()) return false;
  // A name typed without the extension gets the one of the workbook's format.
  if (FromUtf8(path).extension().empty()) path += document_->SaveExtension();
  try {
    document_->SaveAs(path);
  } catch (const std::exception &e) {
    messages_.Error(kSaveFailedTitle, e.what());
    return false;
  }
  saved_ = true;
  saved_path_ = path;
  if (on_saved_) on_saved_(path);
  return true;
}

void ResultCommands::OpenInDefaultProgram() {
  std::error_code error;
  const auto base = std::filesystem::temp_directory_path(error);
  if (error) {
    messages_.Error(kOpenFailedTitle, "没有可用的临时文件夹：" + SystemReason(error));
    return;
  }
  std::random_device random;
  std::filesystem::path folder;
  for (int attempt = 0; attempt < 100; ++attempt) {
    folder = base / ("trevallo-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) break;
    folder.clear();
  }
  if (folder.empty()) {
    messages_.Error(kOpenFailedTitle, "无法在 " + ToUtf8(base) + " 中建立临时文件夹");
    return;
  }
  const std::string copy = ToUtf8(folder / FromUtf8(SuggestedName(*document_)));
  try {
    document_->SaveAs(copy);
  } catch (const std::exception &e) {
    messages_.Error(kSaveFailedTitle, e.what());
    return;
  }
  if (!shell_.OpenFile(copy)) messages_.Error(kOpenFailedTitle, "无法用默认程序打开 " + copy);
}

SaveChangesAnswer ResultCommands::AskSaveChanges() {
  return prompts_.AskSaveChanges(SaveChangesQuestion(document_->Title()));
}

bool ResultCommands::MayClose() {
  if (saved_) return true;
  switch (AskSaveChanges()) {
  case SaveChangesAnswer::Save: return SaveAs();
  case SaveChangesAnswer::Discard: return true;
  case SaveChangesAnswer::Cancel: return false;
  }
  return false;
}

bool ResultCommands::SaveUnlessLetGo() {
  while (!SaveAs()) {
    if (AskSaveChanges() == SaveChangesAnswer::Discard) return false;
  }
  return true;
}

void ResultCommands::OfferToOpen(OpenQuestion &question) {
  if (!saved_) return;
  if (question.AskOpen(saved_path_) && !shell_.OpenFile(saved_path_)) {
    messages_.Error(kOpenFailedTitle, "无法用默认程序打开 " + saved_path_);
  }
}

} // namespace trevallo::ui
