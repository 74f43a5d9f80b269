// A file that appears at its destination only complete. It is written as a new temporary file in
// the destination's folder (so the rename stays on one drive and is atomic) and renamed over the
// destination at the end; until then, and when the writing fails, an earlier file of that name
// stays as it was. Names are UTF-8 and reach Windows as UTF-16.
//
// The temporary file is made new and alone (never an existing file, never through a name someone
// may have pointed elsewhere), hidden, with the mode a new file would have; bytes given to Write
// go through the descriptor that made it. A writer that needs a name instead (a zip library, an
// image writer) closes the file and writes to `temporary()`.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "base/error.h"

namespace trevallo {

// A step of an atomic output failed: `step()` is which ("create", "write", "replace"),
// `place().file` the destination, `code()` the system's error (errno, or the filesystem's code for
// the rename) and `cause()` its reason in the user's words (base/system_reason.h). Callers put
// it in their own words.
class AtomicFileError : public FileError {
public:
  AtomicFileError(std::string step, const std::string &destination, std::error_code code);
  const std::error_code &code() const { return code_; }

private:
  std::error_code code_;
};

class AtomicFile {
public:
  // Makes the temporary file beside `destination`. Throws AtomicFileError ("create").
  explicit AtomicFile(std::string destination);
  ~AtomicFile(); // without Commit: the temporary file is removed
  AtomicFile(const AtomicFile &) = delete;
  AtomicFile &operator=(const AtomicFile &) = delete;

  const std::string &destination() const { return destination_; }
  const std::string &temporary() const { return temporary_; }

  // Appends `bytes` through the descriptor. Throws AtomicFileError ("write").
  void Write(std::string_view bytes);
  // Closes the descriptor; the temporary file stays. Throws AtomicFileError ("write") when the
  // system reports the data not written.
  void Close();
  // Closes, then renames the temporary file over the destination. Throws AtomicFileError
  // ("replace"); the temporary file is then removed and the destination left as it was.
  void Commit();

private:
  std::string destination_;
  std::string temporary_; // empty once committed or removed
  int descriptor_ = -1;
};

} // namespace trevallo
