#include "workbook/xlsx/worksheet_prefetch.h"

#include "workbook/xlsx/worksheet_fast_scan.h"

namespace trevallo::workbook {

namespace {

// Thrown through the fast scan when the side readers are told to stop.
struct Stopped {};

WorksheetCells ReadPart(ZipReader &zip, const std::string &part, const WorksheetSource &source,
                        std::string &buffer, const std::atomic<bool> *stop) {
  ZipEntryStream stream = zip.Stream(part);
  std::optional<WorksheetCells> scanned = ScanWorksheetCells(
      [&stream, stop](char *out, std::size_t capacity) {
        if (stop && stop->load(std::memory_order_relaxed)) throw Stopped{};
        return stream.Read(out, capacity);
      },
      source, static_cast<std::size_t>(stream.declared_size()));
  if (scanned) return std::move(*scanned);
  return ReadWorksheetCells(stream.ReadWhole(buffer), source);
}

} // namespace

WorksheetCells ReadWorksheetPart(ZipReader &zip, const std::string &part,
                                 const WorksheetSource &source, std::string &buffer) {
  return ReadPart(zip, part, source, buffer, nullptr);
}

WorksheetPrefetch::WorksheetPrefetch(std::shared_ptr<const std::string> bytes,
                                     const std::string &path, std::vector<std::string> parts,
                                     const std::vector<CellText> &shared_strings,
                                     const CellStyles &styles, DateSystem dates, bool recalculate,
                                     std::size_t workers, std::size_t max_cells)
    : bytes_(std::move(bytes)), path_(path), parts_(std::move(parts)),
      shared_strings_(shared_strings), styles_(styles), dates_(dates), recalculate_(recalculate),
      max_cells_(max_cells), slots_(parts_.size()) {
  try {
    for (std::size_t i = 0; i < workers; ++i)
      workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error &) {
    // Fewer side readers, or none: the reader in order reads the rest.
  }
}

WorksheetPrefetch::~WorksheetPrefetch() {
  stop_ = true;
  for (std::thread &worker : workers_)
    worker.join();
}

std::optional<WorksheetCells> WorksheetPrefetch::Take(std::size_t index) {
  std::unique_lock lock(mutex_);
  Slot &slot = slots_[index];
  if (slot.state == State::Waiting) {
    slot.state = State::Taken;
    return std::nullopt;
  }
  read_.wait(lock, [&slot] { return slot.state == State::Read; });
  slot.state = State::Taken;
  return std::move(slot.cells);
}

void WorksheetPrefetch::Work() {
  std::optional<ZipReader> zip; // opened at the first part
  std::string buffer;
  while (!stop_) {
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      while (next_ < slots_.size() && slots_[next_].state != State::Waiting)
        ++next_;
      if (next_ == slots_.size()) return;
      index = next_++;
      slots_[index].state = State::Reading;
    }
    std::optional<WorksheetCells> cells = ReadSide(zip, index, buffer);
    {
      std::lock_guard lock(mutex_);
      slots_[index].cells = std::move(cells);
      slots_[index].state = State::Read;
    }
    read_.notify_all();
  }
}

std::optional<WorksheetCells> WorksheetPrefetch::ReadSide(std::optional<ZipReader> &zip,
                                                          std::size_t index, std::string &buffer) {
  try {
    if (!zip) zip.emplace(bytes_, path_);
    const WorksheetSource source{shared_strings_, styles_,       dates_,
                                 path_,           parts_[index], recalculate_};
    WorksheetCells cells = ReadPart(*zip, parts_[index], source, buffer, &stop_);
    // Past the bound the reader in order refuses the workbook at its own place: nothing more is
    // read here.
    if (cells_read_ += cells.cells.size(); cells_read_.load() > max_cells_) {
      stop_ = true;
      return std::nullopt;
    }
    return cells;
  } catch (...) {
    // Left to the reader in order, which meets the same failure where it always has.
    return std::nullopt;
  }
}

} // namespace trevallo::workbook
