// The probe of a chosen source file: it is opened for reading and closed again; nothing is read.
#pragma once

#include <string>

#include "base/error.h"

namespace trevallo::ui {

// The file could not be opened for reading: `path` and the system's `reason`.
class ProbeError : public FileError {
public:
  ProbeError(const std::string &path, const std::string &reason);
  const std::string &path() const { return place().file; }
  const std::string &reason() const { return cause(); }
};

// Opens `path` (UTF-8) for reading and closes it before returning, on every path. A folder, a FIFO
// or a device is no file to read: refused at once, never waited on. Throws ProbeError.
void ProbeFile(const std::string &path);

} // namespace trevallo::ui
