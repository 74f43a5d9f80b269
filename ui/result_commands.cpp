#include "result_commands.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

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

// The folders of the temporary copies; the one instance's end is the program's.
class TemporaryFolders {
public:
  static TemporaryFolders &Instance() {
    static TemporaryFolders folders;
    return folders;
  }
  ~TemporaryFolders() { RemoveAll(); }
  void Add(const std::filesystem::path &folder) {
    std::lock_guard lock(mutex_);
    folders_.push_back(folder);
  }
  void RemoveAll() {
    std::lock_guard lock(mutex_);
    for (const auto &folder : folders_) {
      std::error_code ignored; // a copy the desktop's program still holds open stays
      std::filesystem::remove_all(folder, ignored);
    }
    folders_.clear();
  }

private:
  std::mutex mutex_;
  std::vector<std::filesystem::path> folders_;
};

std::string Lower(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

std::string SaveFilter(const ResultDocument &document) {
  return document.SaveExtension() == ".xlsm" ? "Excel 启用宏的工作簿|*.xlsm"
                                             : "Excel 工作簿|*.xlsx";
}

} // namespace

std::string SaveChangesQuestion(const std::string &title) {
  return "是否保存对“" + title + "”的更改？";
}

std::string WithSaveExtension(const std::string &path, const std::string &extension) {
  const bool has_it = path.size() >= extension.size() &&
                      Lower(path.substr(path.size() - extension.size())) == Lower(extension);
  return has_it ? path : path + extension;
}

WindowSize ResultWindowSize(WindowSize available) {
  return {std::max(1, std::min(900, available.width - kWindowFrameAllowance.width)),
          std::max(1, std::min(600, available.height - kWindowFrameAllowance.height))};
}

void RemoveTemporaryCopies() { TemporaryFolders::Instance().RemoveAll(); }

ResultCommands::ResultCommands(std::shared_ptr<ResultDocument> document, ResultPrompts &prompts,
                               Messages &messages, Shell &shell, trevallo::SourcePaths sources)
    : document_(std::move(document)), prompts_(prompts), messages_(messages), shell_(shell),
      sources_(std::move(sources)) {}

std::string ResultCommands::SuggestedPath() const {
  const std::string &beside = saved_path_.empty() ? sources_.data_workbook_path : saved_path_;
  const std::string name = SuggestedName(*document_);
  if (beside.empty()) return name;
  return ToUtf8(FromUtf8(beside).parent_path() / FromUtf8(name));
}

// What the run read is never written over: the message for `path` when it names one of them.
std::string ResultCommands::InputNamed(const std::string &path) const {
  const auto same = [&](const std::string &input) {
    std::error_code ignored; // a file that does not exist is no input
    return !input.empty() && std::filesystem::equivalent(FromUtf8(path), FromUtf8(input), ignored);
  };
  if (same(sources_.data_workbook_path)) {
    return "“" + path +
           "”是数据文件本身，不能用来保存绘图结果：请给结果另起一个文件名，数据文件保持不变";
  }
  if (same(sources_.template_path)) {
    return "“" + path + "”是图表模版本身，不能用来保存绘图结果：请给结果另起一个文件名";
  }
  return "";
}

bool ResultCommands::SaveAs() {
  std::string path;
  for (;;) {
    path = prompts_.AskSavePath(SuggestedPath(), SaveFilter(*document_));
    if (path.empty()) return false;
    path = WithSaveExtension(path, document_->SaveExtension());
    const std::string refused = InputNamed(path);
    if (refused.empty()) break;
    messages_.Error(kSaveRefusedTitle, refused);
  }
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
  TemporaryFolders::Instance().Add(folder);
  const std::string copy = ToUtf8(folder / FromUtf8(SuggestedName(*document_)));
  try {
    document_->SaveAs(copy);
  } catch (const std::exception &e) {
    messages_.Error(kSaveFailedTitle, e.what());
    return;
  }
  temporary_copy_ = copy;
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
    if (prompts_.AskSaveChanges(kKeepResultQuestion) == SaveChangesAnswer::Discard) return false;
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
