// Output files that appear only when all of them are complete: each is written to a temporary
// file beside its final name, and Commit renames them into place. Until then (or when the
// writing fails and the object goes) an earlier file of that name stays as it was.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace trevallo::render {

// A file that could not be written; `path()` names it.
class OutputError : public std::runtime_error {
public:
  OutputError(const std::string &path, const std::string &what)
      : std::runtime_error(what), path_(path) {}
  const std::string &path() const { return path_; }

private:
  std::string path_;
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
  // Renames every staged file to its final name, in order. Throws OutputError on the first that
  // fails (the ones before it are in place, the rest are removed).
  void Commit();

private:
  struct Entry {
    std::string temporary;
    std::string final_path;
  };
  std::vector<Entry> entries_;
};

} // namespace trevallo::render
