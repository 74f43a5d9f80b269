// A workbook that could not be saved: where, and why. The target file is left as it was.
#pragma once

#include <stdexcept>
#include <string>

namespace trevallo::workbook {

class SaveError : public std::runtime_error {
public:
  SaveError(std::string path, std::string problem)
      : std::runtime_error("无法保存文件 " + path + "：" + problem), path_(std::move(path)),
        problem_(std::move(problem)) {}
  const std::string &path() const { return path_; }
  const std::string &problem() const { return problem_; }

private:
  std::string path_;
  std::string problem_;
};

} // namespace trevallo::workbook
