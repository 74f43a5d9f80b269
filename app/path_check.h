// The command line's paths checked before any file is read: files where files belong, a result
// file that is neither input and that the engine can write.
#pragma once

#include "command_line.h"

namespace trevallo::app {

// Throws UsageError for the first path that cannot be right.
void CheckPaths(const BatchOptions &options);

} // namespace trevallo::app
