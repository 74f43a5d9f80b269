// Worksheet parts read side by side on the cores the process may use, ahead of the one reading
// the workbook, who takes their cells in order. Each side reader opens the package's bytes on a
// zip reader of its own. Whatever goes wrong on a side reader (a damaged part, bad XML, too many
// cells) only leaves that part unread there: the reader in order reads it itself, and so meets
// every error where it always has, with the same message.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "workbook/opc/zip_reader.h"
#include "workbook/xlsx/worksheet_reader.h"

namespace trevallo::workbook {

// The cells of the worksheet part `part`: in pieces by the fast scan, or whole by the general
// reader when the scan leaves it (into `buffer`, reused). The part is counted against `zip`'s
// total read. Throws FileFormatError.
WorksheetCells ReadWorksheetPart(ZipReader &zip, const std::string &part,
                                 const WorksheetSource &source, std::string &buffer);

class WorksheetPrefetch {
public:
  // Starts `workers` side readers (none: nothing is read ahead) on `parts`, in the order they
  // are taken, read as `WorksheetSource` says with these fields. `shared_strings` and `styles`
  // must outlive this; a side reader's parts hold no more than `max_cells` cells in all.
  WorksheetPrefetch(std::shared_ptr<const std::string> bytes, const std::string &path,
                    std::vector<std::string> parts, const std::vector<CellText> &shared_strings,
                    const CellStyles &styles, DateSystem dates, bool recalculate,
                    std::size_t workers, std::size_t max_cells);
  ~WorksheetPrefetch(); // stops the side readers and waits for them
  WorksheetPrefetch(const WorksheetPrefetch &) = delete;
  WorksheetPrefetch &operator=(const WorksheetPrefetch &) = delete;

  // The cells of parts[index] as a side reader read them, waiting for it if it is reading; none
  // when no side reader has started on it (then none will), or when it did not read it whole.
  std::optional<WorksheetCells> Take(std::size_t index);

private:
  enum class State { Waiting, Reading, Read, Taken };
  struct Slot {
    State state = State::Waiting;
    std::optional<WorksheetCells> cells;
  };

  void Work();
  std::optional<WorksheetCells> ReadSide(std::optional<ZipReader> &zip, std::size_t index,
                                         std::string &buffer);

  std::shared_ptr<const std::string> bytes_;
  std::string path_;
  std::vector<std::string> parts_;
  const std::vector<CellText> &shared_strings_;
  const CellStyles &styles_;
  DateSystem dates_;
  bool recalculate_; // the workbook asks for every formula to be computed anew
  std::size_t max_cells_;

  std::mutex mutex_;
  std::condition_variable read_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> cells_read_{0};
  std::vector<std::thread> workers_;
};

} // namespace trevallo::workbook
