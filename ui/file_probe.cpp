#include "file_probe.h"

#include "base/input_file.h"

namespace trevallo::ui {

namespace {

constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kEmptyZipSignature("PK\x05\x06", 4);
constexpr std::string_view kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeadSize = 8;

} // namespace

ProbeError::ProbeError(const std::string &path, const std::string &reason)
    : FileError("无法打开文件“" + path + "”：" + reason, "open", Place{path, {}, {}, {}}, reason) {}

std::string NotAWorkbookReason(std::string_view head) {
  if (head.empty()) return "文件是空的（0 字节），不是 Excel 工作簿";
  if (head.substr(0, 4) == kZipSignature || head.substr(0, 4) == kEmptyZipSignature) return "";
  if (head.substr(0, 8) == kCompoundFileSignature) return "";
  if (head.size() < 4) return "文件过短，不是 Excel 工作簿";
  return "不是 Excel 工作簿（既不是 .xlsx 类的 zip 包，也不是 .xls 复合文档）";
}

void ProbeFile(const std::string &path) {
  std::string head(kHeadSize, '\0');
  try {
    InputFile file(path); // refuses a folder, a FIFO or a device without waiting on it
    head.resize(file.Read(head.data(), head.size()));
  } catch (const InputFileError &e) {
    throw ProbeError(path, e.cause());
  }
  if (const std::string reason = NotAWorkbookReason(head); !reason.empty()) {
    throw ProbeError(path, reason);
  }
}

} // namespace trevallo::ui
