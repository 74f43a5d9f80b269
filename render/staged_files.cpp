#include "staged_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

namespace trevallo::render {

StagedFiles::~StagedFiles() {
  for (const Entry &entry : entries_) std::remove(entry.temporary.c_str());
}

std::string StagedFiles::Stage(const std::string &final_path) {
  std::filesystem::path target(final_path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".trevallo-XXXXXX")).string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) {
    throw OutputError(final_path, "无法写入文件 " + final_path + "：" + std::strerror(errno));
  }
  // mkstemp makes the file private; the final file gets the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  ::close(descriptor);
  entries_.push_back({pattern, final_path});
  return pattern;
}

void StagedFiles::Commit() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry &entry = entries_[i];
    if (std::rename(entry.temporary.c_str(), entry.final_path.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i));
      throw OutputError(entry.final_path, "无法写入文件 " + entry.final_path + "：" + reason);
    }
  }
  entries_.clear();
}

} // namespace trevallo::render
