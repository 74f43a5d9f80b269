// A file the user named, opened for reading. The name may be anything: a folder, a FIFO, a
// device. Opening never blocks (a FIFO with no writer would wait for ever), and what is not a
// regular file is refused at once, checked on the opened descriptor so that no rename between a
// check and the open can slip one in. Names are UTF-8 and reach Windows as UTF-16.
#pragma once

#include <cstddef>
#include <string>

#include "base/error.h"

namespace trevallo {

// The file could not be opened or read: `kind()` says how, `cause()` the reason in the user's
// words, `place().file` the path.
class InputFileError : public FileError {
public:
  enum class Kind { kCannotOpen, kFolder, kNotRegular, kCannotRead };
  InputFileError(Kind kind, const std::string &path, const std::string &reason);
  Kind kind() const { return kind_; }

private:
  Kind kind_;
};

class InputFile {
public:
  // Throws InputFileError (kCannotOpen, kFolder, kNotRegular).
  explicit InputFile(const std::string &path);
  ~InputFile();
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  // Up to `size` bytes; fewer only at the end of the file. Throws InputFileError (kCannotRead).
  std::size_t Read(char *data, std::size_t size);

private:
  std::string path_;
  int descriptor_ = -1;
};

} // namespace trevallo
