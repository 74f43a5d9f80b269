// The engine's errors about files: which file, and what is wrong in reading or writing it.
#pragma once

#include <string>

#include "base/error.h"

namespace trevallo::workbook {

// A file the engine could not read or write. `what()` is the whole message for the user,
// `problem()` the part after the file's name.
class WorkbookFileError : public FileError {
public:
  const std::string &path() const { return place().file; }
  const std::string &problem() const { return cause(); }

protected:
  WorkbookFileError(const char *action, const char *step, const std::string &path,
                    const std::string &problem)
      : FileError(action + path + "：" + problem, step, Place{path, {}, {}, {}}, problem) {}
};

// A file the embedded engine cannot read: which file, and what is wrong with it.
class FileFormatError : public WorkbookFileError {
public:
  FileFormatError(const std::string &path, const std::string &problem)
      : WorkbookFileError("无法读取文件 ", "read", path, problem) {}
};

// A workbook that could not be saved: where, and why. The target file is left as it was.
class SaveError : public WorkbookFileError {
public:
  SaveError(const std::string &path, const std::string &problem)
      : WorkbookFileError("无法保存文件 ", "save", path, problem) {}
};

} // namespace trevallo::workbook
