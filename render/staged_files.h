// Output files that appear only when all of them are complete: each is written to a temporary
// file beside its final name (base/atomic_file.h), and Commit renames them into place. Until then
// (or when the writing fails and the object goes) an earlier file of that name stays as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/error.h"

namespace trevallo::render {

// A file that could not be written; `path()` names it, `what()` is the whole message and `cause()`
// the system's reason.
class OutputError : public FileError {
public:
  OutputError(const std::string &path, const std::string &what, std::string cause = {})
      : FileError(what, "write", Place{path, {}, {}, {}}, std::move(cause)) {}
  const std::string &path() const { return place().file; }
};

class StagedFiles {
public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles &) = delete;
  StagedFiles &operator=(const StagedFiles &) = delete;
  ~StagedFiles(); // removes the temporary files not committed

  // A new, empty temporary file in the folder of `final_path`, to be renamed to it on Commit.
  // Throws OutputError when the folder does not exist or cannot be written.
  std::string Stage(const std::string &final_path);
  // Forgets the file staged as `temporary` (its writing failed): removed, never committed.
  void Unstage(const std::string &temporary);
  // Renames every staged file to its final name, in order. Throws OutputError on the first that
  // fails (the ones before it are in place, the rest are removed).
  void Commit();

private:
  std::vector<std::unique_ptr<AtomicFile>> entries_;
};

} // namespace trevallo::render
