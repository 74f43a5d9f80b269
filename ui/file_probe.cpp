#include "file_probe.h"

#include "base/input_file.h"

namespace trevallo::ui {

ProbeError::ProbeError(const std::string &path, const std::string &reason)
    : FileError("无法打开文件“" + path + "”：" + reason, "open", Place{path, {}, {}, {}}, reason) {}

void ProbeFile(const std::string &path) {
  try {
    InputFile file(path); // refuses a folder, a FIFO or a device without waiting on it
  } catch (const InputFileError &e) {
    throw ProbeError(path, e.cause());
  }
}

} // namespace trevallo::ui
