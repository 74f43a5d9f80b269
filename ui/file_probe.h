// The probe of a chosen source file: it is opened for reading and closed again; nothing is read.
#pragma once

#include <stdexcept>
#include <string>

namespace trevallo::ui {

// The file could not be opened for reading: `path` and the system's `reason`.
class ProbeError : public std::runtime_error {
public:
  ProbeError(std::string path, std::string reason);
  const std::string &path() const { return path_; }
  const std::string &reason() const { return reason_; }

private:
  std::string path_;
  std::string reason_;
};

// Opens `path` (UTF-8) for reading and closes it before returning, on every path. A folder is no
// file to read. Throws ProbeError.
void ProbeFile(const std::string &path);

} // namespace trevallo::ui
