// A file the embedded engine cannot read: which file, and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace trevallo::workbook {

class FileFormatError : public std::runtime_error {
public:
  FileFormatError(std::string path, std::string problem)
      : std::runtime_error("无法读取文件 " + path + "：" + problem), path_(std::move(path)),
        problem_(std::move(problem)) {}
  const std::string &path() const { return path_; }
  const std::string &problem() const { return problem_; }

private:
  std::string path_;
  std::string problem_;
};

} // namespace trevallo::workbook
