// The engine's errors about files: which file, and what is wrong in reading or writing it.
#pragma once

#include <stdexcept>
#include <string>

namespace trevallo::workbook {

// A file the engine could not read or write. `what()` is the whole message for the user,
// `problem()` the part after the file's name.
class WorkbookFileError : public std::runtime_error {
public:
  const std::string &path() const { return path_; }
  const std::string &problem() const { return problem_; }

protected:
  WorkbookFileError(const char *action, std::string path, std::string problem)
      : std::runtime_error(action + path + "：" + problem), path_(std::move(path)),
        problem_(std::move(problem)) {}

private:
  std::string path_;
  std::string problem_;
};

// A file the embedded engine cannot read: which file, and what is wrong with it.
class FileFormatError : public WorkbookFileError {
public:
  FileFormatError(std::string path, std::string problem)
      : WorkbookFileError("无法读取文件 ", std::move(path), std::move(problem)) {}
};

// A workbook that could not be saved: where, and why. The target file is left as it was.
class SaveError : public WorkbookFileError {
public:
  SaveError(std::string path, std::string problem)
      : WorkbookFileError("无法保存文件 ", std::move(path), std::move(problem)) {}
};

} // namespace trevallo::workbook
