#include "staged_files.h"

namespace trevallo::render {

namespace {

OutputError Unwritable(const AtomicFileError &e) {
  const std::string &path = e.place().file;
  return OutputError(path, "无法写入文件 " + path + "：" + e.cause(), e.cause());
}

} // namespace

StagedFiles::~StagedFiles() = default; // each AtomicFile not committed removes its file

std::string StagedFiles::Stage(const std::string &final_path) {
  try {
    auto file = std::make_unique<AtomicFile>(final_path);
    file->Close(); // written to by name, by the image and report writers
    entries_.push_back(std::move(file));
  } catch (const AtomicFileError &e) {
    throw Unwritable(e);
  }
  return entries_.back()->temporary();
}

void StagedFiles::Unstage(const std::string &temporary) {
  std::erase_if(entries_, [&](const std::unique_ptr<AtomicFile> &file) {
    return file->temporary() == temporary;
  });
}

void StagedFiles::Commit() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    try {
      entries_[i]->Commit();
    } catch (const AtomicFileError &e) {
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i));
      throw Unwritable(e);
    }
  }
  entries_.clear();
}

} // namespace trevallo::render
