// The options of trevallo-batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/batch_run.h"
#include "engine/chart_run_fields.h"

namespace trevallo::app {

// Which spreadsheet application runs the batch: Microsoft Excel through OLE Automation (Windows
// only), the embedded engine, or Excel when "Excel.Application" can be created and the embedded
// engine otherwise.
enum class EngineChoice { Auto, Excel, Embedded };

struct BatchOptions {
  SourcePaths paths;
  std::string output;
  EngineChoice engine = EngineChoice::Auto;
  ChartRunSettings settings; // the window's defaults unless given
  bool help = false;
  bool stats_sheet = false; // add the characteristic-values sheet after the charts
};

// A command line that cannot be run; `what()` says why, in Chinese.
class UsageError : public InputError {
public:
  explicit UsageError(const std::string &message)
      : InputError(message, "command line", {}, message) {}
};

// The exit code of a run that wrote its result with a worksheet whose chart is empty (its
// warning on the error stream): done, but not as asked. 1 is a failed run, 2 a usage error.
inline constexpr int kExitWithWarnings = 3;

// Parses the arguments after the program name: "--name value" or "--name=value".
BatchOptions ParseBatchOptions(const std::vector<std::string> &arguments);

std::string UsageText();

} // namespace trevallo::app
