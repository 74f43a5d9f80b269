// File names as the engine holds them, UTF-8 text, and as the system takes them: the program's
// one conversion (base/file_path.h), named here for the engine's layers.
#pragma once

#include "base/file_path.h"

namespace trevallo::workbook {

using trevallo::PathFromUtf8;
using trevallo::Utf8FromPath;

} // namespace trevallo::workbook
